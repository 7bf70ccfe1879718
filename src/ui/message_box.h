// Modal message boxes with German button captions.
#pragma once

#include <string_view>

namespace ui {

class Application;

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgResult { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

// Shows `text` (lines separated by CR LF) under `title` and waits for a button.
MsgResult message_box(Application& app, std::string_view text, std::string_view title = {},
                      MsgButtons buttons = MsgButtons::Ok);

} // namespace ui
