// Any bytes as the settings file: restoring from it and saving must not crash, hang or leak,
// whatever it holds. When it restores, what the save wrote must restore again to the values
// the first run held, as the storage's own text rules say the save writes them, and saving
// those changes nothing more. A save that refuses, or whose writes fail part way, leaves the
// file exactly as it was.
#include "app/settings/XmlSessions.h"
#include "fuzz/FuzzCheck.h"

#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// sessions_fm in a directory of the process's own, removed when it ends. The process stays in
// its working directory, where libFuzzer reads the inputs named to it and writes what it finds.
QString FileName;

SessionProperty textProperty(const QString& name, QString& value)
{
    return {name, [&value] { return value; }, [&value](const QString& text) { value = text; }};
}

// Like an enumeration: a text that names none of its values is refused.
SessionProperty choiceProperty(const QString& name, QString& value)
{
    return {name, [&value] { return value; },
            [&value](const QString& text) {
                if (text != u"poDesigned"_s && text != u"poScreenCenter"_s)
                    throw std::invalid_argument("not a placement");
                value = text;
            }};
}

struct Column {
    QString fieldName;
    QString width = u"64"_s;
};

// A window's settings registered the way the main window registers its own, held in plain
// variables.
struct Run {
    QString c0 = u"clRed"_s;
    QString ticked = u"False"_s;
    QString height = u"600"_s;
    QString position = u"poDesigned"_s;
    QString caption;
    QList<Column> columns{{u"Art"_s, u"80"_s}, {u"Name"_s, u"255"_s}};
    XmlSessions sessions{FileName, u"TApplication.FmMain"_s};

    Run()
    {
        sessions.addStoredValue(u"c0"_s, c0);
        sessions.addStoredValue(u"cbxPodsvetChecked"_s, ticked);
        sessions.addCollection({u"GridLists_Columns"_s, [this] { return int(columns.size()); },
                                [this](int count) { columns = QList<Column>(count); },
                                [this](int item) {
                                    return QList<SessionProperty>{
                                        textProperty(u"FieldName"_s, columns[item].fieldName),
                                        textProperty(u"Width"_s, columns[item].width)};
                                }});
        sessions.addProperty(textProperty(u"FmMain_Height"_s, height));
        sessions.addProperty(choiceProperty(u"FmMain_Position"_s, position));
        sessions.addProperty(textProperty(u"FmMain_Caption"_s, caption));
    }
    Q_DISABLE_COPY_MOVE(Run)

    // The properties' values in a fixed order, the columns' last.
    QStringList properties() const
    {
        QStringList values{height, position, caption};
        for (const Column& column : columns)
            values << column.fieldName << column.width;
        return values;
    }
    QStringList storedValues() const
    {
        return {sessions.storedValue(u"c0"_s), sessions.storedValue(u"cbxPodsvetChecked"_s)};
    }
};

// A property the save does not write keeps in the file what it had, which is what it read.
QString savedProperty(const QString& value)
{
    return XmlSessions::savedPropertyText(value).value_or(value);
}

// Takes only the first bytes of what is written, then fails as a full disk does.
class FailingFile : public QSaveFile
{
public:
    FailingFile(const QString& name, qint64 room) : QSaveFile(name), m_room(room) {}

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        QSaveFile::writeData(data, std::min(size, m_room));
        setErrorString(u"No space left on device"_s);
        return -1;
    }

private:
    qint64 m_room;
};

QByteArray fileContent()
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const uint8_t* data, size_t size)
{
    QFile file(FileName);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input can be written");
    require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
            "the input can be written");
}

QString listed(const QStringList& values)
{
    QStringList quoted;
    for (const QString& value : values)
        quoted.append(u'"' + value + u'"');
    return quoted.join(u", "_s);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QTemporaryDir directory;
    if (!directory.isValid())
        std::abort();
    FileName = directory.filePath(u"sessions_fm"_s);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFile(data, size);
    Run first;
    try {
        first.sessions.restore();
    } catch (const std::exception&) {
        require(!first.sessions.isRestored(), "a refused file is not restored");
        return 0;
    }
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        first.sessions.save();
    } catch (const std::exception& error) {
        // Only a file that would grow beyond what a start reads is refused.
        require(QString::fromUtf8(error.what()).endsWith(u"would be too large"_s),
                "the save writes its file", QString::fromUtf8(error.what()));
        require(fileContent() == input, "a refused save leaves the file as it was");
        return 0;
    }

    QStringList expectedProperties;
    for (const QString& value : first.properties())
        expectedProperties.append(savedProperty(value));
    QStringList expectedStored;
    for (const QString& value : first.storedValues())
        expectedStored.append(XmlSessions::storableText(value));

    const QByteArray written = fileContent();
    Run second;
    try {
        second.sessions.restore();
    } catch (const std::exception& error) {
        require(false, "the file the save wrote restores",
                QString::fromUtf8(error.what()) + u'\n' + QString::fromUtf8(written));
    }
    require(second.properties() == expectedProperties, "properties restore as saved",
            listed(second.properties()) + u"\ninstead of\n"_s + listed(expectedProperties));
    require(second.storedValues() == expectedStored, "stored values restore as saved",
            listed(second.storedValues()) + u"\ninstead of\n"_s + listed(expectedStored));

    second.sessions.save();
    require(fileContent() == written, "saving what was restored changes nothing",
            QString::fromUtf8(written) + u"\nbecame\n"_s + QString::fromUtf8(fileContent()));

    Run third;
    third.sessions.restore();
    third.sessions.setSaveFileOpener([size](const QString& name) {
        return std::make_unique<FailingFile>(name, qint64(size % 512));
    });
    third.caption += u'+';
    try {
        third.sessions.save();
        require(false, "a failed write is reported");
    } catch (const std::runtime_error&) {
    }
    require(fileContent() == written, "a failed write leaves the file as it was");
    return 0;
}
