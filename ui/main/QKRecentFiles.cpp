#include "main/QKRecentFiles.h"

void TQKRecentFiles::SetPaths(const std::array<QString, Count>& Paths)
{
    for (int I = 0; I < Count; ++I)
        FItems[I] = TItem{Paths[I], !Paths[I].isEmpty()};
}

std::array<QString, TQKRecentFiles::Count> TQKRecentFiles::Paths() const
{
    std::array<QString, Count> P;
    for (int I = 0; I < Count; ++I)
        P[I] = FItems[I].Path;
    return P;
}

void TQKRecentFiles::Clear()
{
    FItems.fill(TItem{});
}

int TQKRecentFiles::IndexOf(const QString& Path) const
{
    for (int I = 0; I < Count; ++I)
        if (FItems[I].Path == Path)
            return I;
    return -1;
}

void TQKRecentFiles::FileChanged(const QString& FileName)
{
    const int Found = IndexOf(FileName);
    if (Found == 0)
        return;
    // An entry found further down leaves a gap there; a new one drops the last.
    const int From = Found > 0 ? Found : Count - 1;
    for (int I = From; I > 0; --I) {
        FItems[I].Path = FItems[I - 1].Path;
        FItems[I].Visible = !FItems[I].Path.isEmpty();
    }
    FItems[0] = TItem{FileName, true};
}

void TQKRecentFiles::Remove(int Index)
{
    if (!(Index >= 0 && Index < Count))
        return;
    int Last = Index;
    for (int I = Index + 1; I < Count && FItems[I].Visible; ++I) {
        FItems[I - 1] = FItems[I];
        Last = I;
    }
    FItems[Last] = TItem{};
}
