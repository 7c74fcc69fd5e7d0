// A translator filled by hand, to see which table and key each text is
// looked up under, and that translations reach the shown texts.
#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QString>
#include <QTranslator>

namespace quillet::testing {

class FakeTranslator final : public QTranslator {
public:
    FakeTranslator() { QCoreApplication::installTranslator(this); }
    ~FakeTranslator() override { QCoreApplication::removeTranslator(this); }

    // `translation` may hold "%n" for a numerus key.
    void add(const char* context, const char* key, const QString& translation)
    {
        table_.insert({QString::fromUtf8(context), QString::fromUtf8(key)}, translation);
    }

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
        int /*n*/) const override
    {
        return table_.value({QString::fromUtf8(context), QString::fromUtf8(sourceText)});
    }

private:
    QHash<QPair<QString, QString>, QString> table_;
};

} // namespace quillet::testing
