// The delivery-terms memo: several lines of free text, with Tab moving the focus on. It gives
// back a stored text exactly as it was read until the user changes it, and a typed text with
// its no-break spaces kept.
#pragma once

#include <QPlainTextEdit>

#include <optional>

class TermsEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TermsEdit(QWidget* parent = nullptr);

    // Shows a stored text; until the user changes it, writtenText() gives it back unchanged
    // (line ends, no-break spaces and paragraph separators included).
    void setStoredText(const QString& text);
    // The text as it is written to the request file.
    QString writtenText() const;

private:
    // Reading back the shown text turns CR LF into LF, and a paragraph separator into a line
    // feed, so the stored text is kept aside for as long as nothing was typed.
    std::optional<QString> m_stored;
};
