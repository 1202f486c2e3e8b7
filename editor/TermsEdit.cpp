#include "editor/TermsEdit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <array>

namespace {

// The line breaks a stored text may hold, each kept as its block's state; -1, a block's state
// until it is set, stands for a line break the user typed.
const std::array<QString, 3> StoredLineBreaks{QStringLiteral("\r\n"), QStringLiteral("\n"),
                                              QStringLiteral("\r")};

// How each line of the text ends, as the document splits it into blocks; the last line ends the
// text.
QList<int> lineBreaksOf(const QString& text)
{
    QList<int> breaks;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') {
            breaks.append(0);
            ++at;
        } else if (text[at] == u'\n') {
            breaks.append(1);
        } else if (text[at] == u'\r') {
            breaks.append(2);
        }
    }
    return breaks;
}

int mostCommon(const QList<int>& breaks)
{
    std::array<int, StoredLineBreaks.size()> counts{};
    for (const int lineBreak : breaks)
        ++counts[size_t(lineBreak)];
    return int(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

} // namespace

TermsEdit::TermsEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

void TermsEdit::setStoredText(const QString& text)
{
    setPlainText(text);
    const QList<int> breaks = lineBreaksOf(text);
    m_ownLineBreak =
        breaks.isEmpty() ? QStringLiteral("\n") : StoredLineBreaks[size_t(mostCommon(breaks))];
    // A text holding separators of its own that the document splits on is left to the text's
    // own line break.
    if (document()->blockCount() != breaks.size() + 1)
        return;
    QTextBlock block = document()->firstBlock();
    for (const int lineBreak : breaks) {
        block.setUserState(lineBreak);
        block = block.next();
    }
}

// The blocks' raw text keeps the no-break spaces that toPlainText() turns into blanks; a line
// separator inside a block (Shift+Enter) is a line break the user typed.
QString TermsEdit::writtenText() const
{
    QString text;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        text += block.text().replace(QChar::LineSeparator, m_ownLineBreak);
        if (block.next().isValid())
            text += lineBreakAfter(block);
    }
    return text;
}

QString TermsEdit::lineBreakAfter(const QTextBlock& block) const
{
    const int state = block.userState();
    return state >= 0 && state < int(StoredLineBreaks.size()) ? StoredLineBreaks[size_t(state)]
                                                              : m_ownLineBreak;
}

// Inserted at the end, so that every character already there stays as it is.
void TermsEdit::appendLines(const QStringList& lines)
{
    const QString text = writtenText();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText((text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r')
                           ? QString()
                           : QStringLiteral("\n")) +
                      lines.join(u'\n'));
}
