#include "QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The program's texts separate lines with a carriage return; Qt's labels break at a line feed.
QString shownLines(QString text)
{
    return text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

} // namespace

void QtDialogs::message(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), shownLines(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtDialogs::question(const QString& text)
{
    QMessageBox box(QMessageBox::Information,
                    QCoreApplication::translate("QtDialogs", "Information"), shownLines(text),
                    QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
    return box.exec() == QMessageBox::Ok;
}

std::optional<QString> QtDialogs::input(const QString& title, const QString& prompt)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial)
{
    QColorDialog dialog(initial, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

bool QtDialogs::continueAfterError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), shownLines(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* goOn = box.addButton(QCoreApplication::translate("QtDialogs", "Продолжить"),
                                      QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("QtDialogs", "Завершить программу"),
                  QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    box.exec();
    return box.clickedButton() == goOn;
}

std::optional<QString> QtDialogs::saveFileName(const QString& title, const QString& suggested,
                                               const QString& filter)
{
    const QString chosen =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

void QtDialogs::showModal(QDialog& window)
{
    window.exec();
}
