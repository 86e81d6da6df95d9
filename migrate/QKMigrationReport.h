#pragma once
// What a migration did, one line per move, kept file and failure, and the
// summary printed at the end.

#include <QString>
#include <QStringList>
#include <functional>

class TQKMigrationReport
{
  public:
    int MovedFiles = 0;
    int KeptFiles = 0; // the data folder's copy kept, the old one left behind
    int Failures = 0;
    QStringList Lines;
    // Each line as it happens (the console program prints it at once).
    std::function<void(const QString&)> OnLine;

    void Moved(const QString& From, const QString& To, int Files);
    void Kept(const QString& Existing, const QString& LeftBehind);
    // A link moved and pointed at the new place of its target.
    void Relinked(const QString& From, const QString& To, const QString& Target);
    void Failed(const QString& Path, const QString& Why);
    void Note(const QString& Text);
    QString Summary() const;

  private:
    void Add(const QString& Line);
};
