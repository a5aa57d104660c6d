/*
 * Sorts errno values into a few fixed messages, looking at the disk only for ENOENT while reading
 * and giving a general message for values not listed.
 */
#include "files/os_errors.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace af {

std::string fileErrorMessage(int error, FileAction action, const std::string& path) {
    switch (error) {
        case ENOENT: {
            if (action == FileAction::write) return "Path not found";
            // Reading: the file itself is missing only when its folder exists.
            const std::filesystem::path parent = std::filesystem::path(path).parent_path();
            // With an error_code is_directory reports failure as false instead of throwing, so a
            // folder that cannot be examined counts as missing. A bare file name has an empty
            // parent and skips the check.
            std::error_code ignored;
            if (parent.empty() || std::filesystem::is_directory(parent, ignored))
                return "File not found";
            return "Path not found";
        }
        case ENOTDIR:
            return "Path not found";
        case EACCES:
        case EPERM:
        case EROFS:
            return "Permission denied";
        case ENOSPC:
#ifdef EDQUOT
        // Guarded because standard C++ does not require <cerrno> to define EDQUOT.
        case EDQUOT:
#endif
        case EFBIG:
            return "Disk full";
        case EIO:
            return "Device I/O error";
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return "Bad file name";
        default:
            return "Path/File access error";
    }
}

}  // namespace af
