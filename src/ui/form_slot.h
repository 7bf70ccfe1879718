// Holds one form of the program: created when first needed, discarded when unloaded,
// so that the next load starts from the form's design state.
#pragma once

#include "ui/application.h"
#include "ui/form.h"

#include <functional>
#include <memory>

namespace ui {

class FormSlot {
public:
    using Factory = std::function<std::unique_ptr<Form>()>;
    FormSlot(Application& app, Factory make) : app_(app), make_(std::move(make)) {}

    Form& get() {
        if (!form_) {
            form_ = make_();
            // After an unload the form is thrown away once its last handler has returned.
            form_->on_unloaded = [this] { app_.discard_later(std::move(form_)); };
        }
        return *form_;
    }
    Form* current() const { return form_.get(); }
    bool loaded() const { return form_ && form_->loaded(); }
    void show() { app_.show(get()); }
    bool unload() { return form_ ? app_.unload(*form_) : true; }

private:
    Application& app_;
    Factory make_;
    std::unique_ptr<Form> form_;
};

} // namespace ui
