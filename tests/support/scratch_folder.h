// A fresh folder of a test's own, made the current folder while the test runs and removed
// with everything in it afterwards. Tests that touch files work only in such a folder, so
// that no test can ever touch a file it did not make.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

class ScratchFolder {
public:
    ScratchFolder() : home_(std::filesystem::current_path()) {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "quintor_test_XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a scratch folder";
            return;
        }
        path_ = tmpl;
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::current_path(home_, ec);
        if (!path_.empty()) {
            // Folders a test made read-only must not stop the clean-up.
            for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
                 it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (it->is_directory(ec)) {
                    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                                 std::filesystem::perm_options::add, ec);
                }
            }
            std::filesystem::remove_all(path_, ec);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path home_, path_;
};

// A whole file's bytes, and a file written with exactly these bytes.
inline std::string slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void spit(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

} // namespace test_support
