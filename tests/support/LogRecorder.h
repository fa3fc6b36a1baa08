#pragma once

#include <string>
#include <vector>
#include <wx/log.h>

// Keeps the log messages written while it lives, in place of the log target
// that was active before.
class LogRecorder : public wxLog
{
public:
    LogRecorder() : m_old(wxLog::SetActiveTarget(this)) {}
    ~LogRecorder() override { wxLog::SetActiveTarget(m_old); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // The messages that hold text, in UTF-8.
    std::vector<std::string> Containing(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& message : messages)
            if (message.find(text) != std::string::npos)
                found.push_back(message);
        return found;
    }

    // The messages that end with text: the log writes the time and the
    // level before each.
    std::vector<std::string> Ending(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& message : messages)
            if (message.size() >= text.size() && message.compare(message.size() - text.size(), text.size(), text) == 0)
                found.push_back(message);
        return found;
    }

    std::vector<std::string> messages;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override
    {
        messages.push_back(std::string(text.utf8_str()));
    }

private:
    wxLog* m_old;
};
