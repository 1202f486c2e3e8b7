// The settings a window keeps from one run to the next, in an XML file. The window registers
// its properties and lists through callbacks; the storage reads them back on restore (the first
// show) and writes them on save (the close). It knows nothing of any window.
//
// Every value is an attribute addressed by a section and an item name: the section's levels,
// joined by ".", are elements nested under the root element CONFIG, the item names the
// attribute of the innermost one. Under the root section ("TApplication.FmMain") lie one
// attribute per stored value and per property, and for a collection "<name>.Count"; the
// collection's items lie in a child element named as the collection, item i's property P in
// the attribute "Item<i>_P".
#pragma once

#include <QList>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// One simple property in its written text form: integers in signed decimal, Booleans "1"/"0",
// enumeration names, sets "[a,b]", texts as they are. The storage drops blanks (characters up
// to U+0020) at both ends of what read gives, and does not write a text that is then empty.
struct SessionProperty {
    QString name;
    std::function<QString()> read;
    // Sets the property from a stored text, as stored (not trimmed); throwing a std::exception
    // says "ignore this one", and the property keeps its value.
    std::function<void(const QString&)> write;
};

// A list of items, such as the grid's columns: their count and each item's properties.
struct SessionCollection {
    QString name;
    std::function<int()> count;
    // Removes every item and creates this many new ones.
    std::function<void(int)> recreate;
    // The properties of item i, counted from 0.
    std::function<QList<SessionProperty>(int)> itemProperties;
};

class XmlSessions
{
public:
    XmlSessions(QString fileName, QString rootSection);

    // Stored values are texts the window keeps here itself; they are written exactly as held.
    // Adding one sets its text when the name is already there.
    void addStoredValue(const QString& name, const QString& defaultText)
    {
        setStoredValue(name, defaultText);
    }
    // The held text; "" when there is no such value.
    QString storedValue(const QString& name) const;
    // Adds the value at the end of the list when there is none of this name.
    void setStoredValue(const QString& name, const QString& text);

    // Properties and collections are restored and saved in the order they were added.
    void addProperty(SessionProperty property);
    void addCollection(SessionCollection collection);

    // Reads the file, when there is one, into the stored values and the properties; a value
    // missing from the file keeps what is held or current. Throws std::runtime_error with the
    // text to show when the file is not a regular file, cannot be opened, is larger than a
    // megabyte, is not well-formed XML or its root is not CONFIG; then nothing is read and save
    // will not write.
    void restore();
    bool isRestored() const { return m_restored; }
    // After a restore in this run: writes the properties and the stored values into what the
    // file holds now, and rewrites the file only when a value was added or changed. Throws
    // std::runtime_error, and leaves the file as it was, when the file can no longer be read as
    // at the restore, when the new content would be larger than the restore accepts, or when
    // any write fails.
    void save();

    // A text as the file can hold it: XML 1.0 has no place, not even as a reference, for the
    // control characters other than tab, line feed and carriage return, nor for U+FFFE and
    // U+FFFF; save leaves them out of every value it writes.
    static QString storableText(const QString& text);
    // What save writes for a property whose read gives the text: the storable text without
    // blanks at either end; nothing when only blanks are there, and then the file keeps what it
    // had.
    static std::optional<QString> savedPropertyText(const QString& text);

    // Where save writes; a test gives a file that fails as a full disk does.
    using SaveFileOpener = std::function<std::unique_ptr<QSaveFile>(const QString& fileName)>;
    void setSaveFileOpener(SaveFileOpener opener) { m_openSaveFile = std::move(opener); }

private:
    struct StoredValue {
        QString name;
        QString text;
    };
    using Entry = std::variant<SessionProperty, SessionCollection>;

    // The stored value's place in the list, or -1.
    qsizetype indexOfStoredValue(const QString& name) const;

    QString m_fileName;
    QString m_rootSection;
    QList<StoredValue> m_storedValues;
    std::vector<Entry> m_entries;
    bool m_restored = false;
    SaveFileOpener m_openSaveFile;
};
