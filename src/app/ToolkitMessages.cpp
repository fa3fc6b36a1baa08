/*
 * Replaces GLib's log writer with one that filters each message by level and domain, formats it as
 * a line and hands it to WriteWithoutWaiting.
 */
#include "app/ToolkitMessages.h"

#include "app/StderrLog.h"

#include <cstring>
#include <glib.h>
#include <string>

namespace
{
std::string Domain(const GLogField* fields, gsize count)
{
    for (gsize i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") != 0 || !fields[i].value)
            continue;
        const char* value = static_cast<const char*>(fields[i].value);
        // A negative length marks a null-terminated value; otherwise exactly that many bytes are
        // taken, as no terminator is promised.
        return fields[i].length < 0 ? std::string(value) : std::string(value, static_cast<size_t>(fields[i].length));
    }
    return std::string();
}

extern "C" GLogWriterOutput WriteMessage(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    // Debug messages only where G_MESSAGES_DEBUG asks for them, as GLib's
    // own writer does.
    const std::string domain = Domain(fields, count);
    // An empty domain is passed as null, GLib's form for a message without one. A dropped message
    // still counts as handled.
    if (g_log_writer_default_would_drop(level, domain.empty() ? nullptr : domain.c_str()))
        return G_LOG_WRITER_HANDLED;
    // FALSE leaves out colour codes. The text is GLib's to free, so it is copied first.
    gchar* text = g_log_writer_format_fields(level, fields, count, FALSE);
    std::string line = text ? text : "";
    g_free(text);
    line += '\n';
    // Information and debugging go to standard output, as GLib sends them.
    const bool chatter = level & (G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
    WriteWithoutWaiting(chatter ? 1 : 2, line.data(), line.size());
    return G_LOG_WRITER_HANDLED;
}
} // namespace

void WriteToolkitMessagesWithoutWaiting()
{
    g_log_set_writer_func(WriteMessage, nullptr, nullptr);
}
