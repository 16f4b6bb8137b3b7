#include "tests/support/guiapp.h"
#include "tests/translations/englishtexts.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// One message of a .ts file.
struct Entry
{
    QString context, source, translation;
    bool unfinished = false;
};

QList<Entry> readTs(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QList<Entry> entries;
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            entry = Entry{context, {}, {}, false};
        } else if (xml.name() == u"source") {
            entry.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // Unfinished, vanished and obsolete entries are not used by the program.
            entry.unfinished = !xml.attributes().value(QStringLiteral("type")).isEmpty();
            entry.translation = xml.readElementText();
            entries << entry;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

QStringList describe(const QList<Entry>& entries)
{
    QStringList texts;
    for (const Entry& e : entries)
        texts << e.context + QStringLiteral(": ") + e.source;
    return texts;
}

// The placeholders %1..%99 of a text, each once.
QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(text))
        found << m.captured();
    return found;
}

TEST(EnglishTranslation, LupdateOnTheSourcesLeavesNoTextUntranslated)
{
    if (!QFileInfo::exists(QStringLiteral(ONDIX_LUPDATE))) GTEST_SKIP() << "no lupdate";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("ondix_en.ts"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ONDIX_TS_FILE), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    // The update of the build's update_translations target, into the copy.
    QStringList args = QStringLiteral(ONDIX_LUPDATE_OPTIONS).split(u' ', Qt::SkipEmptyParts);
    args << QStringLiteral("@" ONDIX_LUPDATE_SOURCES) << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(ONDIX_LUPDATE), args);
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    // A text new in the sources comes in unfinished; a text gone from them
    // leaves the copy, so the checked-in file must hold exactly the others.
    const QList<Entry> updated = readTs(copy);
    QList<Entry> unfinished;
    for (const Entry& e : updated)
        if (e.unfinished || e.translation.isEmpty()) unfinished << e;
    EXPECT_EQ(describe(unfinished), QStringList())
        << "translate them in translations/ondix_en.ts after "
           "`cmake --build build --target update_translations`";
    const QStringList current = describe(updated);
    QStringList gone;
    for (const QString& text : describe(readTs(QStringLiteral(ONDIX_TS_FILE))))
        if (!current.contains(text)) gone << text;
    EXPECT_EQ(gone, QStringList()) << "no longer in the sources: run "
                                      "`cmake --build build --target update_translations`";
}

TEST(EnglishTranslation, EveryTranslationKeepsItsPlaceholders)
{
    // The report fills its lines with one multi-argument arg(), which gives the
    // n-th value to the n-th lowest placeholder: one dropped shifts the rest.
    const QList<Entry> entries = readTs(QStringLiteral(ONDIX_TS_FILE));
    ASSERT_GT(entries.size(), 100);
    for (const Entry& e : entries) {
        EXPECT_EQ(placeholders(e.translation), placeholders(e.source))
            << e.source.toStdString() << " -> " << e.translation.toStdString();
        EXPECT_FALSE(ondixtest::hasCyrillic(e.translation)) << e.translation.toStdString();
    }
}

TEST(EnglishTranslation, BuiltInTranslationGivesTheFileTexts)
{
    // The program's resource, built from the checked-in file by this build.
    guiApp();
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/ondix_en.qm")));
    for (const Entry& e : readTs(QStringLiteral(ONDIX_TS_FILE)))
        EXPECT_EQ(
            translator.translate(e.context.toUtf8().constData(), e.source.toUtf8().constData()),
            e.translation)
            << e.source.toStdString();
}

} // namespace
