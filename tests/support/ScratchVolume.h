#pragma once
// A small file system of its own for one test: a tmpfs of a given size mounted over a folder in
// a mount namespace private to the test process, so a test can fill it up or make it read-only
// and see what the real disk code does. Needs the right to make mounts (root, or a user namespace
// the system allows); `available()` says whether the volume could be made, so a test skips
// rather than fails where it cannot.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>

namespace testsupport {

class ScratchVolume {
public:
    ScratchVolume(const std::filesystem::path& folder, std::size_t bytes) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        static const bool ownNamespace =
            unshare(CLONE_NEWNS) == 0 &&
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!ownNamespace) return;
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~ScratchVolume() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    ScratchVolume(const ScratchVolume&) = delete;
    ScratchVolume& operator=(const ScratchVolume&) = delete;

    bool available() const { return mounted_; }

    // Takes every free byte with a filler file; free() gives them back.
    void fill() {
        std::ofstream out(folder_ / "filler", std::ios::binary | std::ios::app);
        const std::string block(4096, 'x');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())))
            out.flush();
        for (std::size_t n = 512; n > 0; n /= 2) {
            out.clear();
            out.write(block.data(), static_cast<std::streamsize>(n));
            out.flush();
        }
    }
    void free() { std::filesystem::remove(folder_ / "filler"); }
    bool setReadOnly(bool readOnly) {
        return mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                     nullptr) == 0;
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

} // namespace testsupport
