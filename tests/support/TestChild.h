#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// This test program started once more to run one of its own tests in a
// process of its own: in another locale, as another user, or as a second
// window beside the first. env changes the environment: "NAME=value" sets
// a variable, "NAME" alone removes it. Standard output and error go to one
// text that Output() gives. A child still running at the end is killed.
class TestChild
{
public:
    TestChild(const std::string& testName, const std::vector<std::string>& env, uid_t user = kSameUser);
    ~TestChild();
    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;

    static constexpr uid_t kSameUser = static_cast<uid_t>(-1);

    // Waits for the end, at most timeoutMs; true when the child ran exactly
    // that one test and it passed.
    bool Passed(int timeoutMs = 90000);
    bool HasEnded();
    std::string Output() const;

private:
    pid_t m_pid = -1;
    int m_status = -1;
    std::string m_outputPath;
};

// Runs check in a forked child, as the ordinary user nobody when this
// process is root (who can read and write what an ordinary user cannot).
// Gives the child's exit status: 0 when check gave true, 1 when it gave
// false, 3 when the user could not be changed, 4 when the child did not
// exit.
int RunAsOrdinaryUser(const std::function<bool()>& check);

// An environment entry that makes a child see the X display of the tests
// as another user does: a copy of the display's key that anyone may read.
// Empty when the display needs none.
std::string DisplayKeyForAnyUser(const std::string& folder);
