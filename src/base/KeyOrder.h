#pragma once

#include <string_view>

// The one order of settings keys and option names: UTF-8 text ordered by
// its UTF-16 code units, one after the other, with no locale and no case
// folding, the order in which the settings file has always been written. A
// key that is a prefix of another comes first. Negative, zero or positive
// as a sorts before, with or after b.
int CompareKeys(std::string_view a, std::string_view b);

struct KeyLess
{
    bool operator()(std::string_view a, std::string_view b) const { return CompareKeys(a, b) < 0; }
};
