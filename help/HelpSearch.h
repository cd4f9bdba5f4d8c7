#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class HelpFile;

// The folded form of a word under which the search files it: lower case,
// "ё" read as "е", and a common Russian ending taken off, so that the forms
// of one word ("амортизация", "амортизации", "амортизацию") fold together.
QString foldWord(const QString& word);

// The words of a text, in order: runs of letters and digits.
QStringList wordsOf(const QString& text);

// A full-text search over the help's topics, built once from their text.
class HelpSearch {
public:
    struct Found {
        QString page;
        QString title; // the page's own title ("Амортизация — Управление")
        int score;
    };

    explicit HelpSearch(const HelpFile& help);

    // The topics holding every word of the query (in any form), best first:
    // a word in the title counts more than in the text, more occurrences more.
    QList<Found> find(const QString& query) const;

private:
    struct Topic {
        QString page;
        QString title;
        QHash<QString, int> counts; // folded word -> weighted occurrences
    };
    QList<Topic> topics_;
};
