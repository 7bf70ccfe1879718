// The modal file-selection dialog: a name box, the files of the shown folder that match
// a pattern, the folders to move through, "OK" and "Abbrechen".
//
// The dialog returns a plain name. When the player confirms a file in another folder
// than the current one, that folder becomes the current folder, so the name returned
// always names exactly the confirmed file relative to the current folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Application;

// `file_name` in and out: a name passed in is shown in capitals in the name box, an
// empty one shows `pattern` there. On confirmation `file_name` holds the chosen name
// (the name as it is on disk) and *cancelled is false; on "Abbrechen" or Esc *cancelled
// is true and `file_name` is left as it was. Returns whether a file was confirmed.
bool file_dialog(Application& app, std::string& file_name, std::string_view pattern,
                 std::string_view title, bool* cancelled = nullptr);

// Whether `name` matches the DOS pattern (`*` any run, `?` one character), without
// regard to case.
bool wildcard_match(std::string_view pattern, std::string_view name);

// What the dialog lists of a folder: its regular files matching `pattern` and its
// subfolders (".." first unless it is the root), each sorted without regard to case.
struct FolderListing {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};
FolderListing list_folder(const std::string& folder, std::string_view pattern);

} // namespace ui
