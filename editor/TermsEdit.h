// The delivery-terms memo: several lines of free text, with Tab moving the focus on. It gives
// back what it shows with its no-break spaces kept, and appends ready lines without touching
// what is there.
#pragma once

#include <QPlainTextEdit>

class TermsEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TermsEdit(QWidget* parent = nullptr);

    // The text as it is written to the request file.
    QString writtenText() const;
    // Puts the lines below the text, a last line without its line break getting one first.
    void appendLines(const QStringList& lines);
};
