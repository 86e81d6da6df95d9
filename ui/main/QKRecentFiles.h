#pragma once
// The six "Last Files" entries of the main window, newest first, as data: the
// menu shows what this holds.

#include <QString>
#include <array>

class TQKRecentFiles
{
  public:
    static constexpr int Count = 6;

    struct TItem
    {
        QString Path;
        bool Visible = false;
    };

    const TItem& Item(int Index) const { return FItems.at(Index); }
    // Loaded from the settings file: each entry shown when it holds a path.
    void SetPaths(const std::array<QString, Count>& Paths);
    std::array<QString, Count> Paths() const;
    void Clear();

    // A file was created or opened: it becomes the first entry (exact,
    // case-sensitive comparison); the list never holds it twice.
    void FileChanged(const QString& FileName);
    // The entry's file is gone: every following shown entry moves up one
    // place and the last moved place is cleared and hidden.
    void Remove(int Index);
    // The entry holding Path, or -1.
    int IndexOf(const QString& Path) const;

  private:
    std::array<TItem, Count> FItems;
};
