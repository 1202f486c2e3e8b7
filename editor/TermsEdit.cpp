#include "editor/TermsEdit.h"

#include <QTextCursor>
#include <QTextDocument>

TermsEdit::TermsEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

// The document's raw text keeps the no-break spaces that toPlainText() turns into blanks; its
// paragraph and line separators are the line breaks the user typed.
QString TermsEdit::writtenText() const
{
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// Inserted at the end, so that every character already there stays as it is.
void TermsEdit::appendLines(const QStringList& lines)
{
    const QString text = writtenText();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText((text.isEmpty() || text.endsWith(u'\n') ? QString() : QStringLiteral("\n")) +
                      lines.join(u'\n'));
}
