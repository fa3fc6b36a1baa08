/*
 * Replaces path by its link target, one readlink at a time, until that fails.
 */
#include "settings/FollowLinks.h"

#include <climits>
#include <unistd.h>

std::string FollowLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n < 0)
            break;
        target[n] = '\0';
        if (target[0] == '/') {
            path = target;
        } else {
            const size_t slash = path.rfind('/');
            // A relative target starts from the link's own folder: /a/b pointing to c gives /a/c.
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
    }
    return path;
}
