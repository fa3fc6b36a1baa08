/*
 * Installs a wxWidgets assert handler that records a non-fatal failure at the assert's own place,
 * so the test goes on.
 */
#include "support/FailOnAssert.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

namespace
{
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wxWidgets assert in " << func << ": " << cond << " " << msg;
}
} // namespace

void FailTestsOnAsserts()
{
    wxSetAssertHandler(FailOnAssert);
}
