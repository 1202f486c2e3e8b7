#include "TermsEdit.h"

#include <QTextDocument>

TermsEdit::TermsEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { m_stored.reset(); });
}

void TermsEdit::setStoredText(const QString& text)
{
    setPlainText(text);
    m_stored = text;
}

// The document's raw text keeps the no-break spaces that toPlainText() turns into blanks; its
// paragraph and line separators are the line breaks the user typed.
QString TermsEdit::writtenText() const
{
    if (m_stored)
        return *m_stored;
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}
