#pragma once

#include <string>

// The file that a chain of symbolic links starting at path ends at, which
// may not exist yet; path itself when it is no link. A loop of links ends
// where the count of steps runs out.
std::string FollowLinks(std::string path);
