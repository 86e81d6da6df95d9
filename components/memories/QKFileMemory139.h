#pragma once
// The file memory of the velocity instrument (type 139): a number of files of
// fixed size (8 bytes per data set), read in blocks. The data frames report
// whether its dialog shows German texts.

#include "comp/QKDevCompControlling.h"

class TQK139 : public TQKDevCompControlling
{
  public:
    static constexpr quint16 Type = 139;
    // Information reply: 4-5 number of files, 6-7 bytes per file, 8-9 block size.
    static constexpr int FileCountPos = 4;
    static constexpr int FileSizePos = 6;
    static constexpr int BlockSizePos = 8;

    explicit TQK139(TQKDeviceContext& Device);

    bool QueryConfiguration() override;
    // Follows bit msGermanTexts; a change reaches the selected memory's
    // dialog in controlling mode.
    void HandleStatus(const QByteArray& Data) override;
    // The dialog's ChangeLanguage with GermanTexts.
    void RefreshControllingForm() override;

    quint16 BlockSize = 0;
    quint16 FileSize = 0;
    quint16 FileCount = 0;
    bool GermanTexts = false;
    bool LastGermanTexts = false;
};
