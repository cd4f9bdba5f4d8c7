/*
 * Indexes the topic pages of a help file by folded word and answers queries from that index.
 * foldWord lowercases a word, reads ё as е and cuts one Russian ending, so forms of a word share a
 * key; each topic counts its body words once each and its title words ten times each. find keeps
 * the topics holding every query word and ranks them by the summed counts.
 */
#include "HelpSearch.h"

#include "HelpFile.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>

namespace {

// Endings of Russian nouns, adjectives and verbs, longest first, so that
// the longest one a word has is the one taken off.
const QStringList& endings() {
    static const QStringList list = [] {
        QStringList e = {
            // adjectives and participles
            "ыми", "ими", "ого", "его", "ому", "ему", "ой", "ей", "ый", "ий", "ая", "яя", "ое",
            "ее", "ые", "ие", "ых", "их", "ую", "юю", "ым", "им", "ом", "ем",
            // nouns
            "ами", "ями", "иям", "иях", "ией", "ия", "ие", "ии", "ию", "ью", "ях", "ам", "ям", "ах",
            "ов", "ев", "ей", "а", "я", "о", "е", "ы", "и", "у", "ю", "ь",
            // verbs
            "ать", "ять", "ить", "еть", "ешь", "ет", "ут", "ют", "ат", "ят", "ит", "ем", "им", "ал",
            "ял", "ил", "ла", "ли", "ть", "сь", "ся"};
        // Longest first, equal lengths in listed order; removeDuplicates then keeps each ending's
        // first place, dropping repeats such as "ей" and "им".
        std::stable_sort(e.begin(), e.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        e.removeDuplicates();
        return e;
    }();
    return list;
}

const int kTitleWeight = 10;
const int kShortestStem = 3;

} // namespace

QString foldWord(const QString& word) {
    QString folded = word.toLower();
    folded.replace(u'ё', u'е');
    // The first ending that fits is the longest, and at least three characters must stay:
    // "тарифов" loses "ов" to become "тариф", while "дом" keeps its "ом".
    for (const QString& ending : endings())
        if (folded.size() - ending.size() >= kShortestStem && folded.endsWith(ending))
            return folded.chopped(ending.size());
    return folded;
}

QStringList wordsOf(const QString& text) {
    static const QRegularExpression word(QStringLiteral(R"([\p{L}\p{N}]+)"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();)
        words.append(it.next().captured());
    return words;
}

HelpSearch::HelpSearch(const HelpFile& help) {
    for (const QString& page : help.topics()) {
        const QString html = help.pageText(page);
        // Without DotMatchesEverythingOption the title must sit on one line; otherwise the
        // contents' title is used.
        static const QRegularExpression titleTag(QStringLiteral("<title>(.*)</title>"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const QString title = titleTag.match(html).captured(1);
        Topic topic{page, title.isEmpty() ? help.titleOf(page) : title, {}};
        // Words are counted in the plain text, not in the tags.
        const QString text = QTextDocumentFragment::fromHtml(html).toPlainText();
        for (const QString& w : wordsOf(text))
            topic.counts[foldWord(w)] += 1;
        for (const QString& w : wordsOf(topic.title))
            topic.counts[foldWord(w)] += kTitleWeight;
        topics_.append(topic);
    }
}

QList<HelpSearch::Found> HelpSearch::find(const QString& query) const {
    QStringList folded;
    for (const QString& w : wordsOf(query))
        folded.append(foldWord(w));
    // A word typed twice counts once.
    folded.removeDuplicates();
    QList<Found> found;
    if (folded.isEmpty())
        return found;
    for (const Topic& topic : topics_) {
        int score = 0;
        for (const QString& w : folded) {
            const int count = topic.counts.value(w);
            // A topic lacking any query word is left out; otherwise its score is the sum, so
            // counts 3 and 12 give 15.
            if (count == 0) {
                score = 0;
                break;
            }
            score += count;
        }
        if (score > 0)
            found.append({topic.page, topic.title, score});
    }
    // Stable, so topics of equal score keep contents order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.score > b.score; });
    return found;
}
