/*
 * Builds the whole report in memory and writes it through a QSaveFile, which keeps the bytes in a
 * temporary file until commit() renames it over the report's path. A step that fails throws
 * through failReport before the rename, so a half-written list never takes the report's place.
 */
#include "tools/newdb/ChangeReport.h"

#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray reportText(const QString& copiedFile, const QStringList& changes)
{
    // The absolute path still names the copied file when the report is read from another
    // directory.
    QString text = u"Values of %1 changed on their way to the server (as the file holds them → as "
                   "the server holds them):\n"_s.arg(QFileInfo(copiedFile).absoluteFilePath());
    for (const QString& change : changes)
        text += change + u'\n';
    return text.toUtf8();
}

[[noreturn]] void failReport(const QString& reportPath, const QString& reason)
{
    throw std::runtime_error(
        u"cannot write the list of changes to %1: %2"_s.arg(reportPath, reason).toStdString());
}

} // namespace

void writeChangeReport(const QString& reportPath, const QString& copiedFile,
                       const QStringList& changes)
{
    QSaveFile report(reportPath);
    // The temporary file is created here, so a directory that cannot be written to fails before
    // any text is built.
    if (!report.open(QIODevice::WriteOnly))
        failReport(reportPath, report.errorString());
    const QByteArray text = reportText(copiedFile, changes);
    // A full disk shows at the flush, not at the commit, which would then keep an empty file.
    if (report.write(text) != text.size() || !report.flush() ||
        report.error() != QFileDevice::NoError)
        failReport(reportPath, report.errorString());
    if (!report.commit())
        failReport(reportPath, report.errorString());
}
