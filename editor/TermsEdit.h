// The delivery-terms memo: several lines of free text, with Tab moving the focus on. It gives
// back what it shows with its no-break spaces kept, and appends ready lines without touching
// what is there. A stored text's line breaks keep their bytes ("\r\n", "\n" or "\r") on the lines
// they ended; a line break typed or pasted is written as the text's own, the most common one in
// it ("\n" in a text that had none).
#pragma once

#include <QPlainTextEdit>

class TermsEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TermsEdit(QWidget* parent = nullptr);

    // Shows a stored text, noting how each of its lines ended.
    void setStoredText(const QString& text);
    // The text as it is written to the request file.
    QString writtenText() const;
    // Puts the lines below the text, a last line without its line break getting one first.
    void appendLines(const QStringList& lines);

private:
    QString lineBreakAfter(const QTextBlock& block) const;

    // The line break of a line the stored text did not give one for.
    QString m_ownLineBreak = QStringLiteral("\n");
};
