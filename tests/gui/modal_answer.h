#pragma once
// Answers a modal window from inside its own event loop: the GUI tests
// arrange the answer first, then trigger what opens the window.
//
// The answer waits until the window is settled: shown, and the active
// window, so the keyboard focus is where a user finds it. Showing only
// queues the activation; an answer that raced it saw a window whose focus
// was still to move, and a file dialog ignores selectFile() in a name box
// that has the focus. Depending on which came first, such an answer either
// worked or left the dialog waiting for ever.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace modal_answer_detail {

// A window a test cannot answer is closed all the same, so the failure is
// reported instead of the test waiting for its time limit.
inline void close_unanswered(QWidget* w) {
    if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->done(QDialog::Rejected);
    else w->close();
}

}  // namespace modal_answer_detail

// Runs `answer` on the next modal window once it is shown and active. The
// answer must close the window (or leave it to a nested answer that does).
inline void when_modal(std::function<void(QWidget*)> answer) {
    using namespace modal_answer_detail;
    // Activation comes by itself on the offscreen platform and under a window
    // manager; a bare X server gets asked once the window is seen inactive.
    constexpr int kPollMs = 5;
    constexpr int kAskAfterPolls = 20;
    constexpr int kGiveUpMs = 30000;
    struct Wait {
        QPointer<QWidget> window;
        int inactive_polls = 0;
        QDeadlineTimer deadline;
    };
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, wait = Wait{}]() mutable {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (w != wait.window) wait = {w, 0, QDeadlineTimer(kGiveUpMs)};
        if (QApplication::activeWindow() != w) {
            if (++wait.inactive_polls == kAskAfterPolls) w->activateWindow();
            if (!wait.deadline.hasExpired()) return;
            poll->stop();
            poll->deleteLater();
            close_unanswered(w);
            QFAIL("the modal window never became active");
        }
        poll->stop();
        poll->deleteLater();
        const QPointer<QWidget> answered = w;
        answer(w);
        if (answered && answered->isVisible() && QApplication::activeModalWidget() == answered) {
            close_unanswered(answered);
            QFAIL("the answer left its modal window open");
        }
    });
    poll->start(kPollMs);
}

// Chooses `path` in a file dialog as a user does: typed into the name box,
// then accepted. (selectFile() leaves a name box that has the focus alone.)
inline void choose_file(QFileDialog* dialog, const QString& path) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
    static_cast<QDialog*>(dialog)->accept();  // public there, protected in QFileDialog
}
