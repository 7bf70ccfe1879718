#include "shell/program.h"
#include "ui/application.h"
#include "ui/term/term_backend.h"

int main() {
    ui::term::TermBackend backend;
    ui::Application app(backend);
    shell::Program program(app);
    program.start();
    return app.run();
}
