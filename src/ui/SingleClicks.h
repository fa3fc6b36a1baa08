#pragma once

#include <chrono>
#include <functional>

class wxButton;

// Buttons whose double click counts as one click: the second click of a
// double click on a run's button would stop the run its first click
// started, or run the files once more. The system also counts a double
// click whose first press found the button disabled: that one is a click
// of its own. A second press released away from the button clicks nothing.
class SingleClicks
{
public:
    // Calls clicked for each click of the button but the second of a
    // double click. The buttons must outlive this object's use.
    void Watch(wxButton* button, std::function<void()> clicked);

private:
    bool m_secondClick = false; // a second press of a double click
    int m_lastId = -1;          // the button last clicked, and when
    std::chrono::steady_clock::time_point m_last;
};
