/*
 * Builds the plain controlling components from one constant table, so that their differences are
 * data. The constructor hands the base class defaults taken from the matching row and keeps the
 * row's dialog flag. Later that flag alone decides whether CreateControllingForm reaches the base
 * class.
 */
#include "controlling/QKPlainControllingTypes.h"

namespace {

const TQKPlainControllingType::TRow PlainRows[] = {
    {100, "Topside Relay", true},
    {101, "", false},
    {102, "", false},
    {103, "", false},
    {123, "", false},
    {124, "Set Measureinterval", false},
};

TQKCompDefaults PlainDefaults(quint16 Type)
{
    const TQKPlainControllingType::TRow* Row = TQKPlainControllingType::FindRow(Type);
    TQKCompDefaults D;
    D.CompType = Type;
    D.ClassName = QStringLiteral("TQK%1").arg(Type);
    D.CompName = Row ? QString::fromLatin1(Row->Name) : QString();
    return D;
}

} // namespace

const TQKPlainControllingType::TRow* TQKPlainControllingType::FindRow(quint16 Type)
{
    for (const TRow& R : PlainRows)
        if (R.Type == Type)
            return &R;
    return nullptr;
}

TQKPlainControllingType::TQKPlainControllingType(TQKDeviceContext& Device, quint16 Type)
    : TQKDevCompControlling(Device, PlainDefaults(Type))
{
    // A second lookup is needed because PlainDefaults passes on only type and names, not the
    // dialog flag.
    const TRow* Row = FindRow(Type);
    FHasDialog = Row && Row->HasDialog;
}

void TQKPlainControllingType::CreateControllingForm()
{
    // The types without a dialog open nothing, whatever the factory holds.
    if (FHasDialog)
        TQKDevCompControlling::CreateControllingForm();
}
