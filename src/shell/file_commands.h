// The two commands of the main menu that work on tip-row files before a form is shown.
#pragma once

#include "shell/context.h"

namespace shell {

// "Reihen anzeigen": the player picks a tip-row file; it becomes SelectedRowFile and the
// viewer shows it. A viewer still open on another file is loaded afresh with the new one.
void show_row_file(Context& ctx);

// "Tipreihen-Datei löschen": pick a file, confirm, delete; again until the player cancels
// the dialog. A file that cannot be deleted stays and is reported with its reason.
void delete_row_files(Context& ctx);

} // namespace shell
