/*
 * Checks that every document embedded under :/DOC matches, byte for byte, the one generated file
 * with the same base name, and that the resource folder holds exactly the listed names. The one
 * name list drives both the data rows and the final set comparison.
 */
#include <QDir>
#include <QFile>
#include <QtTest>

// The names embedded under :/DOC and the files they were made from come from
// the build, which knows the generator's outputs.
class TestEmbeddedDocs : public QObject {
    Q_OBJECT
private slots:
    void embeddedBytesEqualGeneratedFiles_data();
    void embeddedBytesEqualGeneratedFiles();
    void nothingElseIsEmbedded();

private:
    static QStringList names();
};

QStringList TestEmbeddedDocs::names() {
    return QString::fromUtf8(ZHILMER_DOC_NAMES).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void TestEmbeddedDocs::embeddedBytesEqualGeneratedFiles_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestEmbeddedDocs::embeddedBytesEqualGeneratedFiles() {
    QFETCH(QString, name);
    QFile embedded(QStringLiteral(":/DOC/") + name);
    QVERIFY2(embedded.open(QIODevice::ReadOnly), qPrintable(name));
    const QDir dir(QStringLiteral(ZHILMER_DOCS_DIR));
    // The name plus any extension must match exactly one generated file, so two files sharing a
    // base name fail the count.
    const QStringList made = dir.entryList({name + QStringLiteral(".*")}, QDir::Files);
    QCOMPARE(made.size(), 1);
    QFile file(dir.filePath(made.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = embedded.readAll();
    // Without this check, an empty resource would pass against an empty generated file.
    QVERIFY(!bytes.isEmpty());
    QVERIFY(bytes == file.readAll());
}

void TestEmbeddedDocs::nothingElseIsEmbedded() {
    QStringList listed = QDir(QStringLiteral(":/DOC")).entryList();
    QStringList expected = names();
    // Sorting makes the comparison ignore order, so only a missing, extra or duplicated name fails
    // it.
    listed.sort();
    expected.sort();
    QCOMPARE(listed, expected);
}

QTEST_GUILESS_MAIN(TestEmbeddedDocs)
#include "test_embedded_docs.moc"
