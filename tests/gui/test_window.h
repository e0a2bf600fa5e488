#pragma once
// The main window as the window tests drive it: its other windows made, the
// timer stopped (the ticks come from the tests) and the window on screen.
#include <QTest>

#include <functional>
#include <memory>

#include "form1.h"

inline std::unique_ptr<ampelora::TForm1> show_test_window(ampelora::SoundOutput& sound,
                                                          std::function<void(int)> exit_process = [](int) {}) {
    auto form = std::make_unique<ampelora::TForm1>(AMPELORA_RUN_DIR, &sound);
    form->exit_process = std::move(exit_process);
    form->create_windows();
    form->timer().stop();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    return form;
}
