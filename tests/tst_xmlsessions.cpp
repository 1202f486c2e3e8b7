// The settings storage on its own: the file it writes, reading it back, what it keeps of a file
// it does not fully know, leaving an unchanged file alone and refusing a bad one.
#include "app/settings/XmlSessions.h"
#include "tests/support/Fixture.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A relative name, so the file lands in the current directory. Each test that uses it makes its
// WorkingDirectory before its first Run or write; keep that order in new tests.
const QString FileName = u"sessions_fm"_s;

using Attributes = QMap<QString, QString>;

// Both callbacks hold a reference to the caller's string, so a restore writes straight into it and
// a save sees its value of that moment. The string must outlive the property and must not move.
// Any text is accepted.
SessionProperty textProperty(const QString& name, QString& value)
{
    return {name, [&value] { return value; }, [&value](const QString& text) { value = text; }};
}

// Like an enumeration property: a text that names none of its values is refused.
SessionProperty choiceProperty(const QString& name, QString& value, const QStringList& names)
{
    // The value is captured by reference, but the names are copied into the setter, because the
    // caller passes a temporary list that is gone once the property has been made.
    return {name, [&value] { return value; },
            [&value, names](const QString& text) {
                // The check comes before the assignment, so a refused text leaves the old value
                // standing.
                if (!names.contains(text))
                    throw std::invalid_argument("not a value of the property");
                value = text;
            }};
}

// The defaults matter when the collection is recreated: each new column starts with no field name
// and the width "64", and keeps them wherever the file has no attribute for it.
struct Column {
    QString fieldName;
    QString width = u"64"_s;
};

// One run of the program: a window's settings, registered with its storage the way the main
// window registers its own.
struct Run {
    QString height = u"600"_s;
    QString position = u"poDesigned"_s;
    QString width = u"800"_s;
    // Starts empty, which also tests that an empty property is left out of the file.
    QString caption;
    QList<Column> columns{{u"Art"_s, u"80"_s}, {u"Name"_s, u"255"_s}};
    // Each count the storage asked to recreate the columns with, in order. An empty list after a
    // restore means the existing columns were kept.
    QList<int> recreated;
    // Declared after the strings and columns its callbacks refer to: members are destroyed in
    // reverse order, so the storage goes first and never holds callbacks into destroyed members.
    XmlSessions sessions;

    // The file name can be replaced to put the settings on another disk or in a missing directory.
    // The dotted second argument gives the element path below the root: TApplication, then FmMain.
    explicit Run(const QString& fileName = FileName) : sessions(fileName, u"TApplication.FmMain"_s)
    {
        // Stored values live in the storage itself under their names, unlike properties, which
        // read and write the members above. The text given here is the default that stays when the
        // file has no such attribute.
        sessions.addStoredValue(u"c0"_s, u"clRed"_s);
        sessions.addStoredValue(u"Note"_s, u"нет"_s);
        sessions.addProperty(textProperty(u"FmMain_Height"_s, height));
        sessions.addProperty(
            choiceProperty(u"FmMain_Position"_s, position, {u"poDesigned"_s, u"poScreenCenter"_s}));
        sessions.addProperty(textProperty(u"FmMain_Width"_s, width));
        // The name given to the collection is used twice in the file: as GridLists_Columns.Count
        // on FmMain and as the child element that holds the ItemN_ attributes.
        sessions.addCollection(columnsCollection());
        sessions.addProperty(textProperty(u"FmMain_Caption"_s, caption));
    }
    // The callbacks capture this object's address and references to its members, so a copy's
    // storage would still read and change the original.
    Q_DISABLE_COPY_MOVE(Run)

    SessionCollection columnsCollection()
    {
        // The storage works through three callbacks: the current number of items, replacing them
        // with a given number of new ones, and the properties of one item by its index from 0.
        return {u"GridLists_Columns"_s, [this] { return int(columns.size()); },
                [this](int count) {
                    // Logged before the list is replaced, so a test can tell columns that were
                    // recreated from columns that were only filled in.
                    recreated.append(count);
                    // Drops the old columns with their contents; the new ones hold only Column's
                    // defaults until the file's attributes are applied.
                    columns = QList<Column>(count);
                },
                [this](int item) {
                    // The properties refer to strings inside the list's own storage. They are
                    // valid only until the list is recreated, which is why they are built anew for
                    // an index instead of being kept.
                    return QList<SessionProperty>{
                        textProperty(u"FieldName"_s, columns[item].fieldName),
                        textProperty(u"Width"_s, columns[item].width)};
                }};
    }

    QStringList fieldNames() const
    {
        QStringList names;
        for (const Column& column : columns)
            names.append(column.fieldName);
        return names;
    }
};

// Replaces the whole file. A failed check returns from this helper only: the calling test is
// marked as failed but goes on.
void writeFile(const QByteArray& content)
{
    QFile file(FileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// A file that is missing or cannot be opened gives the same empty array as an empty file, so a
// test that needs the difference checks QFile::exists or that the content is not empty.
QByteArray fileContent()
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The element at a path of tag names from the document, as in "CONFIG/TApplication".
QDomElement elementAt(const QString& path)
{
    // The file is parsed afresh on each call, so the result shows what is on disk now. A file that
    // does not parse leaves the document empty, and the walk below then ends in a null element.
    QDomDocument document;
    document.setContent(fileContent());
    QDomNode node = document;
    // Takes the first child of that name at each step. Once a name is missing the node is null and
    // stays null, so the caller gets an element without attributes or children rather than a
    // crash.
    for (const QString& name : path.split(u'/'))
        node = node.firstChildElement(name);
    return node.toElement();
}

Attributes attributesOf(const QDomElement& element)
{
    // Collected into a map sorted by name, so comparisons do not depend on the order of the
    // attributes in the file, which has no meaning in XML.
    Attributes attributes;
    const QDomNamedNodeMap nodes = element.attributes();
    for (int index = 0; index < nodes.count(); ++index) {
        const QDomAttr attribute = nodes.item(index).toAttr();
        attributes.insert(attribute.name(), attribute.value());
    }
    return attributes;
}

QStringList childNames(const QDomElement& element)
{
    QStringList names;
    // Walks elements only, so comments and the blanks of the indentation are left out. Document
    // order and repeated names are kept, and tests rely on the order.
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        names.append(child.tagName());
    return names;
}

// The text a failed restore gives to show; a null text when the restore succeeds.
QString restoreError(XmlSessions& sessions)
{
    // Catches only std::runtime_error. The std::invalid_argument of choiceProperty is a
    // std::logic_error, so a restore that let it escape would not be mistaken here for a refused
    // file.
    try {
        sessions.restore();
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

QByteArray fileWithColumnCount(const QByteArray& countAttribute)
{
    // The argument goes into the FmMain tag as it is, so it may be empty or a different attribute
    // altogether. The three field names are there whatever the count says, and no widths are
    // given.
    return "<CONFIG><TApplication><FmMain " + countAttribute +
           "><GridLists_Columns Item0_FieldName=\"F0\" Item1_FieldName=\"F1\""
           " Item2_FieldName=\"F2\"/></FmMain></TApplication></CONFIG>";
}

// A file whose writes fail as they do on a full disk, after part of the content went out.
class FullDiskFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        // Half of the data really goes out first, 50 bytes of 100, so a caller that committed
        // anyway would leave a truncated file. A single byte cannot be halved and is not written.
        if (size > 1)
            QSaveFile::writeData(data, size / 2);
        // The half write succeeded and left no error text of its own, so the reason is set by
        // hand; the -1 is what tells the caller that the write failed.
        setErrorString(QString::fromLocal8Bit(std::strerror(ENOSPC)));
        return -1;
    }
};

// A small tmpfs of the test's own, unmounted at the end; invalid when mounting is refused.
class SmallDisk
{
public:
    SmallDisk()
    {
        // No mount is tried without a valid directory. Only exit code 0 counts as mounted: a
        // missing mount program and a refusal for lack of rights both give another value. The size
        // of 64k lets the test fill the disk quickly.
        m_mounted = m_directory.isValid() &&
                    QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k"_s,
                                                   u"tmpfs"_s, m_directory.path()}) == 0;
    }
    ~SmallDisk()
    {
        // The destructor's body runs before m_directory is destroyed, so the disk is unmounted by
        // the time the temporary directory removes itself; a mount point still in use could not be
        // removed.
        if (m_mounted)
            QProcess::execute(u"umount"_s, {m_directory.path()});
    }
    // A copy would unmount the same directory a second time.
    Q_DISABLE_COPY_MOVE(SmallDisk)

    bool isMounted() const { return m_mounted; }
    QString filePath(const QString& name) const { return m_directory.filePath(name); }

    // Writes a file until the disk has no room left.
    bool fill() const
    {
        QFile filler(filePath(u"filler"_s));
        // Unbuffered, so each write reaches the disk at once and the loop sees the failure itself;
        // with a buffer it would show only at a later flush.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        // Ends at the first write that is short or fails. At most 16 blocks of 4096 bytes fit into
        // 64k, fewer with the settings file already there, so the loop is brief.
        while (filler.write(block) == block.size()) {
        }
        // Success here means that the disk refused data: the loop must have ended with a write
        // error. The file stays behind to keep the disk full after the function returns.
        return filler.error() != QFileDevice::NoError;
    }

private:
    QTemporaryDir m_directory;
    bool m_mounted = false;
};

} // namespace

// The class holds no state: each test makes its own directory and its own Runs, so tests can run
// alone or in any order. A second Run in a test plays the next start of the program. The slots
// ending in _data supply the rows for the test of the same name.
class TestXmlSessions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstSaveWritesTheLayout();
    void writesTexts_data();
    void writesTexts();
    void restoresFromTheFile();
    void refusedTextIsSkipped();
    void restoresColumnCount_data();
    void restoresColumnCount();
    void keepsWhatItDoesNotKnow();
    void leavesAnUnchangedFileAlone_data();
    void leavesAnUnchangedFileAlone();
    void savesNothingUntilRestored();
    void refusesABadFile_data();
    void refusesABadFile();
    void keepsAFileDamagedAfterTheRestore_data();
    void keepsAFileDamagedAfterTheRestore();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void followsALinkToARegularFile();
    void refusesAFileOverAMegabyte();
    void neverWritesWhatTheNextStartRefuses();
    void keepsTheOldFileWhenTheDiskIsFull();
    void keepsTheOldFileWhenAWriteFails();
    void savesAStoredValueSetLater();
    void reportsAFileItCannotWrite();
};

void TestXmlSessions::firstSaveWritesTheLayout()
{
    WorkingDirectory directory;
    Run run;
    // A missing file counts as a successful restore. The call cannot be dropped, since a save
    // before a restore writes nothing.
    QCOMPARE(restoreError(run.sessions), QString());
    QVERIFY(!QFile::exists(FileName)); // a restore never writes
    run.sessions.save();

    QVERIFY(fileContent().startsWith("<?xml version=\"1.0\"?>\n"));
    QCOMPARE(childNames(elementAt(u"CONFIG"_s)), QStringList{u"TApplication"_s});
    QCOMPARE(childNames(elementAt(u"CONFIG/TApplication"_s)), QStringList{u"FmMain"_s});
    const QDomElement fmMain = elementAt(u"CONFIG/TApplication/FmMain"_s);
    // The empty caption is not written.
    QCOMPARE(attributesOf(fmMain), (Attributes{{u"c0"_s, u"clRed"_s},
                                               {u"Note"_s, u"нет"_s},
                                               {u"FmMain_Height"_s, u"600"_s},
                                               {u"FmMain_Position"_s, u"poDesigned"_s},
                                               {u"FmMain_Width"_s, u"800"_s},
                                               {u"GridLists_Columns.Count"_s, u"2"_s}}));
    // The number of columns is an attribute of FmMain, while the columns themselves are attributes
    // of this one child, numbered from 0, not elements of their own.
    QCOMPARE(childNames(fmMain), QStringList{u"GridLists_Columns"_s});
    QCOMPARE(attributesOf(fmMain.firstChildElement()),
             (Attributes{{u"Item0_FieldName"_s, u"Art"_s},
                         {u"Item0_Width"_s, u"80"_s},
                         {u"Item1_FieldName"_s, u"Name"_s},
                         {u"Item1_Width"_s, u"255"_s}}));
}

void TestXmlSessions::writesTexts_data()
{
    QTest::addColumn<QString>("text");
    // Properties and stored values treat the same text differently, so each row gives both
    // results.
    QTest::addColumn<QString>("property"); // "": the attribute is not written
    QTest::addColumn<QString>("stored");

    QTest::newRow("cyrillic") << u"Журнал заявок"_s << u"Журнал заявок"_s << u"Журнал заявок"_s;
    const QString special = u"a & b < c > d \" e ' f"_s;
    QTest::newRow("xml special characters") << special << special << special;
    // XML parsers turn a plain line break or tab inside an attribute into a space, so these
    // survive only if they are written as character references.
    QTest::newRow("line breaks and tabs inside")
        << u"a\r\nb\tc"_s << u"a\r\nb\tc"_s << u"a\r\nb\tc"_s;
    // A property loses the blanks at its ends, a stored value keeps them.
    QTest::newRow("blanks at the ends") << u" \t Заявки\n"_s << u"Заявки"_s << u" \t Заявки\n"_s;
    // Trimmed to nothing, the property counts as empty and is left out, while the stored value
    // keeps its three blanks.
    QTest::newRow("blanks only") << u"   "_s << u""_s << u"   "_s;
    QTest::newRow("empty") << u""_s << u""_s << u""_s;
    // U+0001, U+FFFF and U+001F are not allowed in XML 1.0 even as character references. They are
    // dropped from both kinds of value and the letters around them stay.
    QTest::newRow("characters XML cannot hold")
        << u"a\u0001b\uFFFFc\u001F"_s << u"abc"_s << u"abc"_s;
}

void TestXmlSessions::writesTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, property);
    QFETCH(QString, stored);

    WorkingDirectory directory;
    {
        Run run;
        QCOMPARE(restoreError(run.sessions), QString());
        run.caption = text;
        run.sessions.setStoredValue(u"Note"_s, text);
        run.sessions.save();
    }
    const QDomElement fmMain = elementAt(u"CONFIG/TApplication/FmMain"_s);
    // Checked on its own because attribute() gives an empty text both for an empty attribute and
    // for a missing one.
    QCOMPARE(fmMain.hasAttribute(u"FmMain_Caption"_s), !property.isEmpty());
    QCOMPARE(fmMain.attribute(u"FmMain_Caption"_s), property);
    QCOMPARE(fmMain.attribute(u"Note"_s), stored);

    // A fresh Run starts from the defaults, so what it shows after the restore came from the file.
    Run next;
    QCOMPARE(restoreError(next.sessions), QString());
    QCOMPARE(next.caption, property);
    // Note has a default that is not empty, so in the row "empty" this passes only if the empty
    // text was written and read back; a missing attribute would bring the default back.
    QCOMPARE(next.sessions.storedValue(u"Note"_s), stored);
}

void TestXmlSessions::restoresFromTheFile()
{
    WorkingDirectory directory;
    // Missing: the stored value Note, FmMain_Width, Item0_Width and Item1_FieldName.
    const QByteArray content = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               u"<CONFIG>\n"
                               u"  <TApplication>\n"
                               u"    <FmMain c0=\"clBlue\" FmMain_Height=\"700\"\n"
                               u"            FmMain_Position=\"poScreenCenter\"\n"
                               u"            FmMain_Caption=\"Журнал &amp; &lt;заявок&gt; "
                               u"&quot;ООО&quot; 'Ромашка'\"\n"
                               u"            GridLists_Columns.Count=\"2\">\n"
                               u"      <GridLists_Columns Item0_FieldName=\"Who\" "
                               u"Item1_Width=\"90\"/>\n"
                               u"    </FmMain>\n"
                               u"  </TApplication>\n"
                               u"</CONFIG>\n"_s.toUtf8();
    writeFile(content);

    Run run;
    QCOMPARE(restoreError(run.sessions), QString());
    QVERIFY(run.sessions.isRestored());
    QCOMPARE(run.sessions.storedValue(u"c0"_s), u"clBlue"_s);
    // Not in the file, so the default given at registration stays.
    QCOMPARE(run.sessions.storedValue(u"Note"_s), u"нет"_s);
    QCOMPARE(run.height, u"700"_s);
    QCOMPARE(run.position, u"poScreenCenter"_s);
    QCOMPARE(run.width, u"800"_s);
    QCOMPARE(run.caption, u"Журнал & <заявок> \"ООО\" 'Ромашка'"_s);
    // The file's count equals the two columns already there, so they are filled in place. That is
    // what lets the first column keep its width "80" and the second its name "Name" below,
    // although the file gives neither.
    QCOMPARE(run.recreated, QList<int>());
    QCOMPARE(run.fieldNames(), (QStringList{u"Who"_s, u"Name"_s}));
    QCOMPARE(run.columns[0].width, u"80"_s);
    QCOMPARE(run.columns[1].width, u"90"_s);
    // Compared byte for byte: a restore must not tidy up or complete the file.
    QCOMPARE(fileContent(), content);
}

void TestXmlSessions::refusedTextIsSkipped()
{
    WorkingDirectory directory;
    // The refused value stands between two good ones, in the file and in the order of
    // registration, so the width of 900 shows that the restore went on after the exception.
    writeFile("<CONFIG><TApplication><FmMain FmMain_Height=\"700\" FmMain_Position=\"poNowhere\""
              " FmMain_Width=\"900\"/></TApplication></CONFIG>");

    Run run;
    QCOMPARE(restoreError(run.sessions), QString());
    QCOMPARE(run.height, u"700"_s);
    QCOMPARE(run.position, u"poDesigned"_s);
    QCOMPARE(run.width, u"900"_s);
    // One refused value does not make the restore a failure, so a later save still works.
    QVERIFY(run.sessions.isRestored());
}

void TestXmlSessions::restoresColumnCount_data()
{
    QTest::addColumn<QByteArray>("countAttribute");
    QTest::addColumn<QList<int>>("recreated");
    QTest::addColumn<QStringList>("fieldNames");

    // The run starts with two columns; the file holds the field names of three.
    const QStringList firstTwo{u"F0"_s, u"F1"_s};
    QTest::newRow("more") << "GridLists_Columns.Count=\"3\""_ba << QList<int>{3}
                          << QStringList{u"F0"_s, u"F1"_s, u"F2"_s};
    QTest::newRow("as many") << "GridLists_Columns.Count=\"2\""_ba << QList<int>() << firstTwo;
    // The names of the second and third columns are still in the file but are ignored beyond the
    // count.
    QTest::newRow("fewer") << "GridLists_Columns.Count=\"1\""_ba << QList<int>{1}
                           << QStringList{u"F0"_s};
    // 100 is the largest count accepted. The three named columns are followed by 97 with an empty
    // field name.
    QTest::newRow("most") << "GridLists_Columns.Count=\"100\""_ba << QList<int>{100}
                          << QStringList{u"F0"_s, u"F1"_s, u"F2"_s} + QStringList(97);
    // Without a usable count the run keeps its own two columns, yet their names are still read
    // from the file: F0 and F1 replace Art and Name. The same holds for the refused counts below.
    QTest::newRow("no count") << QByteArray() << QList<int>() << firstTwo;
    QTest::newRow("empty") << "GridLists_Columns.Count=\"\""_ba << QList<int>() << firstTwo;
    QTest::newRow("no number") << "GridLists_Columns.Count=\"abc\""_ba << QList<int>() << firstTwo;
    QTest::newRow("fraction") << "GridLists_Columns.Count=\"3.0\""_ba << QList<int>() << firstTwo;
    QTest::newRow("zero") << "GridLists_Columns.Count=\"0\""_ba << QList<int>() << firstTwo;
    QTest::newRow("negative") << "GridLists_Columns.Count=\"-3\""_ba << QList<int>() << firstTwo;
    QTest::newRow("above the most")
        << "GridLists_Columns.Count=\"101\""_ba << QList<int>() << firstTwo;
    // Fits an int, so the limit has to refuse it and not the conversion; otherwise a billion
    // columns would be allocated.
    QTest::newRow("a billion") << "GridLists_Columns.Count=\"1000000000\""_ba << QList<int>()
                               << firstTwo;
    // This is 2^32 + 3. Cut to 32 bits it would become 3 and pass as a valid count, so the row
    // shows that the number is refused and not wrapped.
    QTest::newRow("beyond int") << "GridLists_Columns.Count=\"4294967299\""_ba << QList<int>()
                                << firstTwo;
}

void TestXmlSessions::restoresColumnCount()
{
    QFETCH(QByteArray, countAttribute);
    QFETCH(QList<int>, recreated);
    QFETCH(QStringList, fieldNames);

    WorkingDirectory directory;
    writeFile(fileWithColumnCount(countAttribute));
    Run run;
    QCOMPARE(restoreError(run.sessions), QString());
    QCOMPARE(run.recreated, recreated);
    QCOMPARE(run.fieldNames(), fieldNames);
}

void TestXmlSessions::keepsWhatItDoesNotKnow()
{
    WorkingDirectory directory;
    writeFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<CONFIG><TApplication><FmMain FmMain_Height=\"700\"/></TApplication></CONFIG>");
    Run run;
    // This restore sees only the small file, so what the save keeps below cannot come from memory:
    // the save has to read the file again and merge its own values into it.
    QCOMPARE(restoreError(run.sessions), QString());

    // Another run has added to the file since this one started.
    writeFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!-- kept by hand -->\n"
              "<CONFIG>\n"
              "  <TApplication Version=\"3\">\n"
              "    <FmMain Foreign=\"a &amp; b\" FmMain_Height=\"700\">\n"
              "      <Toolbar Visible=\"1\"/>\n"
              "    </FmMain>\n"
              "    <FmEditor Width=\"300\"/>\n"
              "  </TApplication>\n"
              "  <Other><Deep Text=\"x\"/></Other>\n"
              "</CONFIG>\n");
    run.height = u"650"_s;
    run.sessions.save();

    const QByteArray content = fileContent();
    // The declaration is written in the program's own form, without the encoding the file had.
    QVERIFY(content.startsWith("<?xml version=\"1.0\"?>\n"));
    QVERIFY(content.contains("<!-- kept by hand -->"));
    QCOMPARE(childNames(elementAt(u"CONFIG"_s)), (QStringList{u"TApplication"_s, u"Other"_s}));
    QCOMPARE(attributesOf(elementAt(u"CONFIG/Other/Deep"_s)), (Attributes{{u"Text"_s, u"x"_s}}));
    QCOMPARE(attributesOf(elementAt(u"CONFIG/TApplication"_s)),
             (Attributes{{u"Version"_s, u"3"_s}}));
    // FmEditor belongs to another window under the same parent and keeps both its place and its
    // attributes.
    QCOMPARE(childNames(elementAt(u"CONFIG/TApplication"_s)),
             (QStringList{u"FmMain"_s, u"FmEditor"_s}));
    QCOMPARE(attributesOf(elementAt(u"CONFIG/TApplication/FmEditor"_s)),
             (Attributes{{u"Width"_s, u"300"_s}}));
    const QDomElement fmMain = elementAt(u"CONFIG/TApplication/FmMain"_s);
    QCOMPARE(fmMain.attribute(u"Foreign"_s), u"a & b"_s);
    QCOMPARE(fmMain.attribute(u"FmMain_Height"_s), u"650"_s);
    // The program's own element comes after those it does not know.
    QCOMPARE(childNames(fmMain), (QStringList{u"Toolbar"_s, u"GridLists_Columns"_s}));
    QCOMPARE(attributesOf(fmMain.firstChildElement()), (Attributes{{u"Visible"_s, u"1"_s}}));
}

void TestXmlSessions::leavesAnUnchangedFileAlone_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: as a first run writes it

    QTest::newRow("as written") << QByteArray();
    // Other quotes, order and layout: the values are compared, not the text of the file.
    QTest::newRow("written by hand")
        << u"<?xml version='1.0' encoding='UTF-8'?>\n"
           u"<CONFIG><TApplication><FmMain\n"
           u" FmMain_Width='800' FmMain_Height='600' c0='clRed' Note='нет'\n"
           u" FmMain_Position='poDesigned' GridLists_Columns.Count='2'>\n"
           u"<GridLists_Columns Item1_Width='255' Item1_FieldName='Name'\n"
           u" Item0_Width='80' Item0_FieldName='Art'/>\n"
           u"</FmMain></TApplication></CONFIG>"_s.toUtf8();
}

void TestXmlSessions::leavesAnUnchangedFileAlone()
{
    QFETCH(QByteArray, content);

    WorkingDirectory directory;
    if (content.isEmpty()) {
        Run first;
        QCOMPARE(restoreError(first.sessions), QString());
        first.sessions.save();
    } else {
        writeFile(content);
    }
    const QByteArray before = fileContent();
    // Guards the comparisons at the end: had the first run written nothing, they would compare
    // empty with empty.
    QVERIFY(!before.isEmpty());
    // A time far in the past, so that rewriting the file shows in its modification time even when
    // the bytes come out the same.
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    {
        QFile file(FileName);
        // ReadWrite opens the file without truncating it, as WriteOnly would; setFileTime needs an
        // open file. The block closes it before the run reads it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }

    Run run;
    QCOMPARE(restoreError(run.sessions), QString());
    run.sessions.save();
    QCOMPARE(fileContent(), before);
    QCOMPARE(QFileInfo(FileName).lastModified(), longAgo);
}

void TestXmlSessions::savesNothingUntilRestored()
{
    WorkingDirectory directory;
    Run run;
    run.sessions.setStoredValue(u"c0"_s, u"clLime"_s);
    // Does nothing and does not throw. Writing here would replace the user's settings with
    // defaults that were never merged with the file.
    run.sessions.save();
    QVERIFY(!run.sessions.isRestored());
    QVERIFY(!QFile::exists(FileName));
}

void TestXmlSessions::refusesABadFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error"); // a pattern for the whole text

    // Well-formed XML, so only the check of the root's name can refuse it. Its values differ from
    // the defaults, which lets the test see that none was applied.
    QTest::newRow("wrong root")
        << "<?xml version=\"1.0\"?>\n<SETTINGS><TApplication><FmMain "
           "c0=\"clBlue\" FmMain_Width=\"900\"/></TApplication></SETTINGS>"_ba
        << u"XML file has wrong root element name"_s;
    QTest::newRow("unclosed element")
        << "<CONFIG>\n<TApplication>\n<FmMain c0=\"clBlue\" FmMain_Width=\"900\">\n"
           "</TApplication>\n</CONFIG>\n"_ba
        << u"XML file sessions_fm is not well-formed, line 4: .+"_s;
    // An empty file is refused, unlike a missing one, which counts as a first start.
    QTest::newRow("empty file") << QByteArray()
                                << u"XML file sessions_fm is not well-formed, line 1: .+"_s;
    QTest::newRow("no XML") << "c0=clBlue\n"_ba
                            << u"XML file sessions_fm is not well-formed, line 1: .+"_s;
}

void TestXmlSessions::refusesABadFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);

    WorkingDirectory directory;
    writeFile(content);
    Run run;
    const QString shown = restoreError(run.sessions);
    // Anchored so that the pattern must cover the whole text; otherwise extra words around the
    // message would pass unnoticed.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(error)).match(shown).hasMatch(),
             qPrintable(shown));
    QVERIFY(!run.sessions.isRestored());
    // A refused file changes nothing: the stored value and the width still have their defaults,
    // even in the rows whose content gives clBlue and 900.
    QCOMPARE(run.sessions.storedValue(u"c0"_s), u"clRed"_s);
    QCOMPARE(run.width, u"800"_s);

    // After a refused restore the save is silently skipped, so the damaged file stays for the user
    // to repair. It throws only when the file went bad after a good restore, as the next test
    // shows.
    run.sessions.save();
    QCOMPARE(fileContent(), content);
}

void TestXmlSessions::keepsAFileDamagedAfterTheRestore_data()
{
    // The same contents serve both tests. The column with the error pattern is not fetched by the
    // second, which checks only that the save throws.
    refusesABadFile_data();
}

// As a file damaged before the start, it is left as it is, and the save says so.
void TestXmlSessions::keepsAFileDamagedAfterTheRestore()
{
    QFETCH(QByteArray, content);

    WorkingDirectory directory;
    Run run;
    // Restored with no file there, so saving is allowed and the damage written next is first met
    // by the save.
    QCOMPARE(restoreError(run.sessions), QString());
    writeFile(content);
    run.width = u"900"_s;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, run.sessions.save());
    QCOMPARE(fileContent(), content);
}

void TestXmlSessions::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << u"fifo"_s;
    QTest::newRow("link to /dev/zero") << u"zero"_s;
    QTest::newRow("directory") << u"directory"_s;
}

// None of these may block the start or the close, nor be read without end, nor be replaced.
void TestXmlSessions::refusesWhatIsNotARegularFile()
{
    QFETCH(QString, kind);

    WorkingDirectory directory;
    // Used twice: once before a start and once between a start and its save.
    const auto makeOne = [&kind] {
        // Opening a FIFO for reading blocks until something opens it for writing, so the kind of
        // file must be found out before a plain open.
        if (kind == u"fifo"_s)
            return ::mkfifo("sessions_fm", 0600) == 0;
        // Reading /dev/zero never reaches an end. The path itself is a link, so the check has to
        // look at what it points to.
        if (kind == u"zero"_s)
            return QFile::link(u"/dev/zero"_s, FileName);
        return QDir().mkdir(FileName);
    };
    QVERIFY(makeOne());
    Run refused;
    QCOMPARE(restoreError(refused.sessions), u"XML file sessions_fm is not a regular file"_s);
    QVERIFY(!refused.sessions.isRestored());

    // Removing works for the FIFO and for the link, without touching the link's target; a
    // directory needs rmdir.
    QVERIFY(QFile::remove(FileName) || QDir().rmdir(FileName));
    // A second run is needed, since the refused one may not save. It starts with no file there and
    // so restores successfully.
    Run run;
    QCOMPARE(restoreError(run.sessions), QString());
    QVERIFY(makeOne()); // in place of the file since the start
    run.width = u"900"_s;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, run.sessions.save());
    // A save that replaced the path with a new file would make this a regular file.
    QVERIFY(!QFileInfo(FileName).isFile());
}

void TestXmlSessions::followsALinkToARegularFile()
{
    WorkingDirectory directory;
    // The helper's argument carries a height here instead of a count, which gives the test a value
    // to recognise.
    const QByteArray content = fileWithColumnCount("FmMain_Height=\"700\"");
    QFile target(u"kept_elsewhere"_s);
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.write(content);
    // Closed so that the buffered content is on disk before the run reads it.
    target.close();
    QVERIFY(QFile::link(u"kept_elsewhere"_s, FileName));

    Run run;
    QCOMPARE(restoreError(run.sessions), QString());
    QCOMPARE(run.height, u"700"_s);
}

// A file of a megabyte of elements the program does not know is read; a byte more is refused
// unread, whatever the rest holds.
void TestXmlSessions::refusesAFileOverAMegabyte()
{
    WorkingDirectory directory;
    const QByteArray start = "<CONFIG><TApplication><FmMain FmMain_Height=\"700\"/></TApplication>";
    const QByteArray end = "</CONFIG>";
    // The bytes left for filling once the start and the end are counted, so that the file comes
    // out at exactly 1024 * 1024.
    const qsizetype room = 1024 * 1024 - start.size() - end.size();
    // Each element takes 4 bytes and blanks make up the remainder. Here room is 1048576 - 66 - 9 =
    // 1048501, which gives 262125 elements and 1 blank.
    writeFile(start + QByteArray("<a/>").repeated(room / 4) + QByteArray(room % 4, ' ') + end);
    QCOMPARE(QFileInfo(FileName).size(), 1024 * 1024);
    Run largest;
    QCOMPARE(restoreError(largest.sessions), QString());
    QCOMPARE(largest.height, u"700"_s);

    // The same file with one more blank, still well-formed, so only its size of 1048577 bytes can
    // be the reason for refusing it.
    writeFile(start + QByteArray("<a/>").repeated(room / 4) + QByteArray(room % 4 + 1, ' ') + end);
    Run tooLarge;
    QCOMPARE(restoreError(tooLarge.sessions), u"XML file sessions_fm is too large"_s);
    QCOMPARE(tooLarge.height, u"600"_s);
}

// Written with its indentation, a file of many small unknown elements would pass the limit the
// next start keeps to: the save leaves the file as it is and says why.
void TestXmlSessions::neverWritesWhatTheNextStartRefuses()
{
    WorkingDirectory directory;
    // The file has 800017 bytes and is read without complaint. A line break and a single blank of
    // indentation for each element would already add 400000 bytes and take it over 1048576.
    const QByteArray content = "<CONFIG>" + QByteArray("<a/>").repeated(200000) + "</CONFIG>";
    writeFile(content);
    Run run;
    QCOMPARE(restoreError(run.sessions), QString());
    // The change is needed: with nothing changed the save would leave the file alone and never
    // reach the limit.
    run.width = u"900"_s;
    try {
        run.sessions.save();
        // Reached only when the save returns normally; it ends the test as failed.
        QFAIL("the save wrote a file over the limit");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromUtf8(error.what()), u"XML file sessions_fm would be too large"_s);
    }
    QCOMPARE(fileContent(), content);
}

// The write into the file's buffer succeeds and its flush fails with ENOSPC.
void TestXmlSessions::keepsTheOldFileWhenTheDiskIsFull()
{
    SmallDisk disk;
    // Mounting usually needs the superuser, so elsewhere the test is skipped and not failed.
    // keepsTheOldFileWhenAWriteFails covers a failing write without a mount.
    if (!disk.isMounted())
        QSKIP("a tmpfs cannot be mounted here");
    const QString fileName = disk.filePath(u"sessions_fm"_s);
    {
        Run first(fileName);
        QCOMPARE(restoreError(first.sessions), QString());
        first.sessions.save();
    }
    const QByteArray before = fileContents(fileName);
    // The old file holds the width 800, so the 900 set below could not go unnoticed.
    QVERIFY(before.contains("FmMain_Width=\"800\""));
    // Filled only now, because the first save needs room for its file.
    QVERIFY(disk.fill());

    Run run(fileName);
    QCOMPARE(restoreError(run.sessions), QString());
    run.width = u"900"_s;
    try {
        run.sessions.save();
        QFAIL("the save reported no failure on a full disk");
    } catch (const std::runtime_error& error) {
        // The message names the file as it was given to the storage, here with its full path,
        // followed by the system's reason.
        QCOMPARE(QString::fromUtf8(error.what()),
                 u"Cannot write XML file %1: %2"_s.arg(
                     fileName, QString::fromLocal8Bit(std::strerror(ENOSPC))));
    }
    QCOMPARE(fileContents(fileName), before);
    // Only the two known files are left, so the failed save has removed its temporary file. The
    // names come sorted, which fixes their order here.
    QCOMPARE(QDir(disk.filePath(QString())).entryList(QDir::Files),
             (QStringList{u"filler"_s, u"sessions_fm"_s}));
}

void TestXmlSessions::keepsTheOldFileWhenAWriteFails()
{
    WorkingDirectory directory;
    {
        Run first;
        QCOMPARE(restoreError(first.sessions), QString());
        first.sessions.save();
    }
    const QByteArray before = fileContent();
    Run run;
    QCOMPARE(restoreError(run.sessions), QString());
    // Only this run gets the failing file; the first one has already saved through the usual one,
    // so there is an old file to keep.
    run.sessions.setSaveFileOpener(
        [](const QString& name) { return std::make_unique<FullDiskFile>(name); });
    run.width = u"900"_s;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, run.sessions.save());
    // The half that was written went to the temporary file of QSaveFile, which replaces the old
    // one only on commit.
    QCOMPARE(fileContent(), before);
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{FileName});
}

void TestXmlSessions::savesAStoredValueSetLater()
{
    WorkingDirectory directory;
    Run run;
    QCOMPARE(restoreError(run.sessions), QString());
    // A name that was never added gives an empty text and no error.
    QCOMPARE(run.sessions.storedValue(u"Filter"_s), QString());
    // Setting a value under a new name also registers it, so the save writes it like those added
    // at the start.
    run.sessions.setStoredValue(u"Filter"_s, u"W712"_s);
    run.sessions.setStoredValue(u"c0"_s, u"clLime"_s);
    QCOMPARE(run.sessions.storedValue(u"Filter"_s), u"W712"_s);
    run.sessions.save();

    const QDomElement fmMain = elementAt(u"CONFIG/TApplication/FmMain"_s);
    QCOMPARE(fmMain.attribute(u"Filter"_s), u"W712"_s);
    QCOMPARE(fmMain.attribute(u"c0"_s), u"clLime"_s);
}

void TestXmlSessions::reportsAFileItCannotWrite()
{
    WorkingDirectory directory;
    Run run(u"no such directory/sessions_fm"_s);
    // The missing directory looks like a missing file, so the start succeeds and the problem shows
    // only when the save tries to create the file.
    QCOMPARE(restoreError(run.sessions), QString());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, run.sessions.save());
}

// Runs the tests under a QCoreApplication, as the settings storage needs no windows and the test
// therefore no display.
QTEST_GUILESS_MAIN(TestXmlSessions)

#include "tst_xmlsessions.moc"
