#include "app/settings/XmlSessions.h"

#include "app/settings/SettingsKeys.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A damaged count must not make the window build a list of a billion items.
constexpr int MostItems = 100;
// The program's own file is about a kilobyte and three levels deep; a damaged or hostile file far
// beyond that is refused before it is parsed, since parsing deep nesting takes the parser
// minutes. The save keeps to the same limit, so the next start never refuses what it wrote.
constexpr qint64 LargestFile = 1024 * 1024;
constexpr int DeepestNesting = 64;

std::runtime_error failure(const QString& text)
{
    return std::runtime_error(text.toStdString());
}

bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

QString withoutBlankEnds(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

// XML 1.0 cannot hold these even as character references: written, they would make the file
// unreadable on the next start.
bool isForbiddenInXml(QChar c)
{
    const char16_t code = c.unicode();
    return (code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r') || code == 0xFFFE ||
           code == 0xFFFF;
}

// Every part but the last names an element under the root, the last an attribute.
QStringList pathOf(const QString& section, const QString& item)
{
    return (QString(section).replace(u'.', u'/') + u'/' + item).split(u'/');
}

// A missing child is created at the end of its parent's children.
QDomElement childElement(QDomElement& parent, const QString& name)
{
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull())
        child = parent.appendChild(parent.ownerDocument().createElement(name)).toElement();
    return child;
}

// The values of a settings document, each an attribute addressed by a section and an item.
class SessionValues
{
public:
    explicit SessionValues(QDomDocument document) : m_document(std::move(document)) {}

    QString value(const QString& section, const QString& item, const QString& defaultText) const
    {
        const QStringList path = pathOf(section, item);
        QDomElement element = m_document.documentElement();
        for (const QString& name : path.first(path.size() - 1)) {
            element = element.firstChildElement(name);
            if (element.isNull())
                return defaultText;
        }
        return element.attribute(path.last(), defaultText);
    }

    // The text is written as given: the caller makes it storable.
    void setValue(const QString& section, const QString& item, const QString& text)
    {
        const QStringList path = pathOf(section, item);
        QDomElement element = m_document.documentElement();
        for (const QString& name : path.first(path.size() - 1))
            element = childElement(element, name);
        if (element.hasAttribute(path.last()) && element.attribute(path.last()) == text)
            return;
        element.setAttribute(path.last(), text);
        m_changed = true;
    }

    bool isChanged() const { return m_changed; }

    // Whatever encoding the file declared, it is written as UTF-8 with none named.
    QByteArray fileContent()
    {
        const QDomNode first = m_document.firstChild();
        if (first.isProcessingInstruction() && first.toProcessingInstruction().target() == u"xml"_s)
            m_document.removeChild(first);
        m_document.insertBefore(
            m_document.createProcessingInstruction(u"xml"_s, u"version=\"1.0\""_s),
            m_document.firstChild());
        return m_document.toByteArray(2);
    }

private:
    QDomDocument m_document;
    bool m_changed = false;
};

QDomDocument emptyDocument()
{
    QDomDocument document;
    document.appendChild(document.createElement(SettingsKeys::RootElement));
    return document;
}

bool nestsDeeperThan(const QByteArray& content, int deepest)
{
    QXmlStreamReader reader(content);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > deepest)
            return true;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return false;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Opens the file for reading without blocking, so that a FIFO in its place cannot hang the
// start, and refuses anything but a regular file (a symbolic link is followed), so that a device
// such as /dev/zero is never read.
void openRegularFile(QFile& file, const QString& fileName)
{
    const int descriptor =
        ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw failure(u"Cannot read XML file %1: %2"_s.arg(fileName, systemError(errno)));
    struct stat status {
    };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw failure(u"XML file %1 is not a regular file"_s.arg(fileName));
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw failure(u"Cannot read XML file %1: %2"_s.arg(fileName, file.errorString()));
    }
}

// At most one byte beyond the limit is read, whatever size the file claims.
QByteArray limitedContent(const QString& fileName)
{
    QFile file;
    openRegularFile(file, fileName);
    const QByteArray content = file.read(LargestFile + 1);
    if (file.error() != QFileDevice::NoError)
        throw failure(u"Cannot read XML file %1: %2"_s.arg(fileName, file.errorString()));
    if (content.size() > LargestFile)
        throw failure(u"XML file %1 is too large"_s.arg(fileName));
    return content;
}

bool isMissing(const QString& fileName)
{
    struct stat status {
    };
    return ::lstat(QFile::encodeName(fileName).constData(), &status) != 0 && errno == ENOENT;
}

// Throws the text to show when the file cannot be read as a settings document.
QDomDocument readDocument(const QString& fileName)
{
    if (isMissing(fileName))
        return emptyDocument();
    const QByteArray content = limitedContent(fileName);
    if (nestsDeeperThan(content, DeepestNesting))
        throw failure(u"XML file %1 is nested too deeply"_s.arg(fileName));
    QDomDocument document;
    QString message;
    int line = 0;
    if (!document.setContent(content, &message, &line))
        throw failure(u"XML file %1 is not well-formed, line %2: %3"_s.arg(
            fileName, QString::number(line), message));
    if (document.documentElement().tagName() != SettingsKeys::RootElement)
        throw failure(u"XML file has wrong root element name"_s);
    return document;
}

// Every write and the flush are checked before the new file takes the old one's place: a full
// disk must never leave an empty or cut file behind.
void writeFile(QSaveFile& file, const QByteArray& content)
{
    const QString& fileName = file.fileName();
    if (content.size() > LargestFile)
        throw failure(u"XML file %1 would be too large"_s.arg(fileName));
    if (!file.open(QIODevice::WriteOnly))
        throw failure(u"Cannot write XML file %1: %2"_s.arg(fileName, file.errorString()));
    if (file.write(content) != content.size() || !file.flush() ||
        file.error() != QFileDevice::NoError || !file.commit()) {
        throw failure(u"Cannot write XML file %1: %2"_s.arg(fileName, file.errorString()));
    }
}

QString countName(const SessionCollection& collection)
{
    return collection.name + SettingsKeys::CountSuffix;
}

QString itemSection(const QString& section, const SessionCollection& collection)
{
    return section + u'.' + collection.name;
}

QString itemName(int item, const SessionProperty& property)
{
    return SettingsKeys::ItemPrefix + QString::number(item) + u'_' + property.name;
}

void restoreProperty(const SessionValues& values, const QString& section, const QString& item,
                     const SessionProperty& property)
{
    const QString text = values.value(section, item, property.read());
    try {
        property.write(text);
    } catch (const std::exception&) {
        // The window refused the stored text; the property keeps its value.
    }
}

void saveProperty(SessionValues& values, const QString& section, const QString& item,
                  const SessionProperty& property)
{
    if (const std::optional<QString> text = XmlSessions::savedPropertyText(property.read()))
        values.setValue(section, item, *text);
}

// The stored count, or the current one when the stored text is no count the list may have.
int storedCount(const SessionValues& values, const QString& section,
                const SessionCollection& collection)
{
    bool isNumber = false;
    const int count = values.value(section, countName(collection), QString()).toInt(&isNumber);
    return isNumber && count >= 1 && count <= MostItems ? count : collection.count();
}

void restoreEntry(const SessionValues& values, const QString& section,
                  const SessionProperty& property)
{
    restoreProperty(values, section, property.name, property);
}

void restoreEntry(const SessionValues& values, const QString& section,
                  const SessionCollection& collection)
{
    const int count = storedCount(values, section, collection);
    if (count != collection.count())
        collection.recreate(count);
    for (int item = 0; item < count; ++item) {
        for (const SessionProperty& property : collection.itemProperties(item))
            restoreProperty(values, itemSection(section, collection), itemName(item, property),
                            property);
    }
}

void saveEntry(SessionValues& values, const QString& section, const SessionProperty& property)
{
    saveProperty(values, section, property.name, property);
}

void saveEntry(SessionValues& values, const QString& section, const SessionCollection& collection)
{
    const int count = collection.count();
    values.setValue(section, countName(collection), QString::number(count));
    for (int item = 0; item < count; ++item) {
        for (const SessionProperty& property : collection.itemProperties(item))
            saveProperty(values, itemSection(section, collection), itemName(item, property),
                         property);
    }
}

} // namespace

QString XmlSessions::storableText(const QString& text)
{
    QString storable = text;
    storable.removeIf(isForbiddenInXml);
    return storable;
}

std::optional<QString> XmlSessions::savedPropertyText(const QString& text)
{
    const QString kept = withoutBlankEnds(text);
    if (kept.isEmpty())
        return std::nullopt;
    return storableText(kept);
}

XmlSessions::XmlSessions(QString fileName, QString rootSection)
    : m_fileName(std::move(fileName)), m_rootSection(std::move(rootSection)),
      m_openSaveFile([](const QString& name) { return std::make_unique<QSaveFile>(name); })
{
}

qsizetype XmlSessions::indexOfStoredValue(const QString& name) const
{
    const auto found =
        std::find_if(m_storedValues.begin(), m_storedValues.end(),
                     [&name](const StoredValue& value) { return value.name == name; });
    return found == m_storedValues.end() ? -1 : found - m_storedValues.begin();
}

QString XmlSessions::storedValue(const QString& name) const
{
    const qsizetype index = indexOfStoredValue(name);
    return index < 0 ? QString() : m_storedValues[index].text;
}

void XmlSessions::setStoredValue(const QString& name, const QString& text)
{
    const qsizetype index = indexOfStoredValue(name);
    if (index < 0)
        m_storedValues.append({name, text});
    else
        m_storedValues[index].text = text;
}

void XmlSessions::addProperty(SessionProperty property)
{
    m_entries.emplace_back(std::move(property));
}

void XmlSessions::addCollection(SessionCollection collection)
{
    m_entries.emplace_back(std::move(collection));
}

void XmlSessions::restore()
{
    const SessionValues values(readDocument(m_fileName));
    for (StoredValue& stored : m_storedValues)
        stored.text = values.value(m_rootSection, stored.name, stored.text);
    for (const Entry& entry : m_entries)
        std::visit([&](const auto& each) { restoreEntry(values, m_rootSection, each); }, entry);
    m_restored = true;
}

void XmlSessions::save()
{
    if (!m_restored)
        return;
    // What the file holds now: one that has become unreadable since the start is left as it
    // is, with what the program does not know in it.
    SessionValues values(readDocument(m_fileName));
    for (const Entry& entry : m_entries)
        std::visit([&](const auto& each) { saveEntry(values, m_rootSection, each); }, entry);
    for (const StoredValue& stored : m_storedValues)
        values.setValue(m_rootSection, stored.name, storableText(stored.text));
    if (values.isChanged())
        writeFile(*m_openSaveFile(m_fileName), values.fileContent());
}
