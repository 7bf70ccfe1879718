// File access shared by every subsystem: whole-file writes that never leave a half
// written file, appending with every byte checked, and German reasons for failures.
// Names are plain names in the current folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fileio {

// A failed file operation: the file's name and the reason in German (code page 437).
struct Error {
    std::string file;
    std::string reason;
};

// German text for an errno value, e.g. "Zugriff verweigert", "Datenträger voll".
std::string reason_text(int err);

// The name under which a fixed file name exists in the current folder, found without
// regard to case; the upper-case name when none exists yet.
std::string find_name(std::string_view fixed_name);

// Reads a whole file. A file larger than `limit` bytes is an error ("Datei zu groß").
std::optional<Error> read_file(const std::string& name, std::string& out,
                               size_t limit = 64 * 1024 * 1024);

// Writes `bytes` as the whole new content of `name`: a temporary file beside it is
// written, flushed to disk and renamed over the old one, then the folder is flushed.
// On any failure the old file is left exactly as it was and the temporary file removed.
// A write-protected file is refused; the new file keeps the old one's permissions.
std::optional<Error> write_file_atomic(const std::string& name, std::string_view bytes);

// "Datei ist schreibgeschützt" for a regular file without any write permission.
std::optional<Error> read_only_error(const std::string& name);

// Replaces `to` by `from` in one rename (flushing the folder afterwards); a
// write-protected `to` is refused.
std::optional<Error> rename_replace(const std::string& from, const std::string& to);

// Deletes a file; a file that does not exist is no error.
std::optional<Error> remove_file(const std::string& name);

// Deletes a file the user chose, as a DOS program would: a file without any write
// permission is read-only and refused ("Datei ist schreibgeschützt"), even for a user
// whom the system would let delete it. A file that does not exist is no error.
std::optional<Error> remove_unless_read_only(const std::string& name);

bool exists(const std::string& name);

// A file written line by line, every write checked (short writes, EINTR).
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file or empties an existing one.
    std::optional<Error> create(const std::string& name);
    std::optional<Error> write(std::string_view bytes);
    // Flushes to disk and closes; a failed flush is a failed write.
    std::optional<Error> close();
    bool is_open() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }

private:
    int fd_ = -1;
    std::string name_;
};

// Writes all of `bytes` to `fd`, retrying after EINTR and short writes; errno on failure.
int write_all(int fd, std::string_view bytes);

// Flushes the current folder's entry table (after a rename).
void sync_folder();

} // namespace fileio
