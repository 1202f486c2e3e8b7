/*
 * Runs Qt's modal boxes and turns their outcome into a bool or an optional for the caller. Each
 * method first creates a BoxOwner, which remembers the active window before the box can take its
 * place. Being declared before the box, it is destroyed after it, so the window is activated only
 * once the box is gone.
 */
#include "common/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The program's texts separate lines with a carriage return; Qt's labels break at a line feed.
QString shownLines(QString text)
{
    // The pair goes first: replacing single returns first would turn "\r\n" into two line feeds
    // and show an empty line.
    return text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

// The window a box is shown over, active again once the box has closed. A window manager would
// give it the activation back; without one no window is active, and the window's shortcuts
// (Ctrl+C in the grid) would do nothing.
class BoxOwner
{
public:
    BoxOwner() : m_window(QApplication::activeWindow()) {}
    BoxOwner(const BoxOwner&) = delete;
    BoxOwner& operator=(const BoxOwner&) = delete;
    ~BoxOwner()
    {
        if (m_window)
            m_window->activateWindow();
    }

    // Null when no window was active, and the box then has no parent.
    QWidget* window() const { return m_window; }

private:
    // Becomes null if the window is destroyed while the box runs its event loop; the destructor
    // then activates nothing.
    QPointer<QWidget> m_window;
};

} // namespace

void QtDialogs::message(const QString& text)
{
    const BoxOwner owner;
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), shownLines(text),
                    QMessageBox::Ok, owner.window());
    box.exec();
}

bool QtDialogs::question(const QString& text)
{
    const BoxOwner owner;
    QMessageBox box(QMessageBox::Information,
                    QCoreApplication::translate("QtDialogs", "Information"), shownLines(text),
                    QMessageBox::Ok | QMessageBox::Cancel, owner.window());
    // Esc and the close button count as Cancel, so they give false too.
    return box.exec() == QMessageBox::Ok;
}

std::optional<QString> QtDialogs::input(const QString& title, const QString& prompt)
{
    const BoxOwner owner;
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner.window(), title, prompt, QLineEdit::Normal, QString(), &ok);
    // An empty text confirmed with OK is still an answer; only the flag tells it from a cancel.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial)
{
    const BoxOwner owner;
    QColorDialog dialog(initial, owner.window());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

bool QtDialogs::continueAfterError(const QString& text)
{
    const BoxOwner owner;
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), shownLines(text),
                    QMessageBox::NoButton, owner.window());
    QPushButton* goOn = box.addButton(QCoreApplication::translate("QtDialogs", "Продолжить"),
                                      QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("QtDialogs", "Завершить программу"),
                  QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    box.exec();
    // For buttons added with their own text exec() returns no standard button value, so the
    // clicked button itself is compared.
    return box.clickedButton() == goOn;
}

std::optional<QString> QtDialogs::saveFileName(const QString& title, const QString& suggested,
                                               const QString& filter)
{
    const BoxOwner owner;
    const QString chosen = QFileDialog::getSaveFileName(owner.window(), title, suggested, filter);
    // An empty path is how Qt's file dialog reports a cancel.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

void QtDialogs::showModal(QDialog& window)
{
    const BoxOwner owner;
    window.exec();
}
