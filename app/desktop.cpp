/*
 * Hands files, links and mail addresses to the desktop through xdg-open, or through Qt where that
 * is not installed, and watches whether the start succeeds. The three open functions differ in the
 * fallback they pass as `failed`: the help window for a page, an address message for the web and
 * mail. The fallback may run long after the call has returned, so each one holds its window by a
 * guarded pointer. The calculator is started detached and not watched.
 */
#include "desktop.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <memory>
#include <utility>

#include "help_window.h"
#include "maker.h"

namespace ampelora {

namespace {

// Calculators of the common desktops, in order of preference.
constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator",
                                        "qalculate-gtk", "xcalc"};

// A failure reported later than this is the program's own end (a browser
// closed with an error), not a failed start.
constexpr qint64 kReportWindowMs = 15000;

QUrl url_of(const QString& file_or_url) {
    return file_or_url.contains(QLatin1String("://")) || file_or_url.startsWith(QLatin1String("mailto:"))
               ? QUrl(file_or_url)
               : QUrl::fromLocalFile(file_or_url);
}

void show_address(QWidget* window, const QString& what, const QString& address) {
    auto* box = new QMessageBox(QMessageBox::Information, QString::fromUtf8(kAppTitle),
                                address_message_text(what, address), QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("AddressMessage"));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and does not block the caller, so the box has to delete itself on
    // closing.
    box->open();
}

}  // namespace

bool start_calculator() {
    for (const char* name : kCalculators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (program.isEmpty()) continue;
        // The first program found decides the result; if it does not start, the later names are
        // not tried.
        return QProcess::startDetached(program, {});
    }
    return false;
}

void open_with_desktop(const QString& file_or_url, QObject* context, std::function<void()> failed) {
    const QUrl url = url_of(file_or_url);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // On this path `failed` runs before the function returns, so callers must be ready for it
        // at once.
        if (!QDesktopServices::openUrl(url)) failed();
        return;
    }
    auto* process = new QProcess(context);
    // The opener's output goes to this program's own streams instead of gathering unread in the
    // process object.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Both handlers share this one function. Whichever reports first empties it, so it cannot run
    // twice.
    auto report = std::make_shared<std::function<void()>>(std::move(failed));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        // Only a failed start is handled here, because finished is not emitted after it. A crash
        // does emit finished and is judged there.
        if (error != QProcess::FailedToStart) return;
        if (*report) std::exchange(*report, nullptr)();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, report, clock](int code, QProcess::ExitStatus status) {
                         // An exit code of 3 after 2 seconds is reported; the same code after 20
                         // seconds is not.
                         const bool failed_soon = (status != QProcess::NormalExit || code != 0) &&
                                                  clock->elapsed() < kReportWindowMs;
                         if (failed_soon && *report) std::exchange(*report, nullptr)();
                         process->deleteLater();
                     });
    // Started only after both connections are made, so that an immediate failure is not missed.
    // The address is one argument of its own and no shell reads it.
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
}

QString address_message_text(const QString& what, const QString& address) {
    return QStringLiteral("无法打开%1。请复制下面的地址：\n\n%2").arg(what, address);
}

void open_help_page(QWidget* window, const QString& page) {
    // The window may be gone by the time the failure arrives; the guard is then null and nothing
    // is shown.
    const QPointer<QWidget> guard(window);
    open_with_desktop(page, window, [guard, page] {
        if (guard) show_help_window(guard, page);
    });
}

void open_web_page(QWidget* window, const QString& url) {
    const QPointer<QWidget> guard(window);
    open_with_desktop(url, window, [guard, url] {
        if (guard) show_address(guard, QStringLiteral("网页浏览器"), url);
    });
}

void open_mail(QWidget* window, const QString& mailto) {
    const QPointer<QWidget> guard(window);
    QString address = mailto;
    // The prefix is removed only from the address shown for copying; the desktop still gets the
    // full link.
    address.remove(QRegularExpression(QStringLiteral("^mailto:")));
    open_with_desktop(mailto, window, [guard, address] {
        if (guard) show_address(guard, QStringLiteral("邮件程序"), address);
    });
}

}  // namespace ampelora
