/*
 * Writes and reads whole files, using POSIX calls for writing and a stream for reading. A write
 * puts the bytes in a sibling temporary file, forces them to the disk, moves the current file
 * aside if asked, renames the temporary file into place and flushes the folder. Each step starts
 * only after the one before it succeeded, and a step that fails ends the write with false and a
 * message.
 */
#include "engine/platform/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Engine {
namespace {
// The constant false lets a caller store the message and leave in one return statement; a null
// `error` drops the message.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Reads errno, so it has to run before a close or unlink can overwrite the value.
std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAndSync(const std::string& path, std::string_view bytes, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, Reason("Cannot create", path));
    const char* p = bytes.data();
    size_t left = bytes.size();
    // write may take fewer bytes than asked, so the loop advances by what was accepted: of 10
    // bytes with 4 taken, 6 remain.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string message = Reason("Cannot write", path);
            ::close(fd);
            return Fail(error, message);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The content must be on the disk before the caller renames the file, or a power loss could
    // leave the real name on incomplete data.
    if (::fsync(fd) != 0) {
        std::string message = Reason("Cannot flush", path);
        ::close(fd);
        return Fail(error, message);
    }
    if (::close(fd) != 0) return Fail(error, Reason("Cannot close", path));
    return true;
}

// A rename is only durable once the folder that holds the name is on the disk too.
bool SyncFolderOf(const std::string& path, std::string* error) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, which open would reject.
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(error, Reason("Cannot open the folder", folder));
    // EINVAL means that this file system cannot sync a folder, which is not counted as a failure.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        std::string message = Reason("Cannot flush the folder", folder);
        ::close(fd);
        return Fail(error, message);
    }
    ::close(fd);
    return true;
}
}  // namespace

bool SafeFile::Write(const std::string& path, std::string_view bytes, bool keepOld, std::string* error) {
    const std::string temp = path + std::string(kTempSuffix);
    if (!WriteAndSync(temp, bytes, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    std::error_code ec;
    if (keepOld && std::filesystem::exists(path, ec)) {
        if (::rename(path.c_str(), OldPath(path).c_str()) != 0) {
            std::string message = Reason("Cannot keep the previous copy of", path);
            ::unlink(temp.c_str());
            return Fail(error, message);
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string message = Reason("Cannot move the new file into", path);
        ::unlink(temp.c_str());
        return Fail(error, message);
    }
    // The new content is in place; a folder that cannot be flushed is reported, the file is not undone.
    return SyncFolderOf(path, error);
}

std::optional<std::string> SafeFile::Read(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = Reason("Cannot open", path);
        return std::nullopt;
    }
    // The extra parentheses keep this line from being parsed as a function declaration.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error) *error = "Cannot read " + path;
        return std::nullopt;
    }
    return content;
}

}  // namespace Engine
