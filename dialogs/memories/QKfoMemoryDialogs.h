/*
 * Binds each of the five data memory components to the variant entry of the same number and leaves
 * all behaviour to the shared base class.
 */
#pragma once
// The dialogs of the five data memories; what differs between them is the
// memory's read-out variant.

#include "memories/QKDataMemories.h"
#include "memories/QKfoDataMemory.h"

class TQKfo118Controlling : public TQKfoDataMemory
{
  public:
    // FindMemoryVariant has to find the number, because its result is dereferenced at once; the
    // base holds the variant by reference, so the entry must outlive the dialog.
    explicit TQKfo118Controlling(TQK118& AComp) : TQKfoDataMemory(AComp, *FindMemoryVariant(118)) {}
};

class TQKfo132Controlling : public TQKfoDataMemory
{
  public:
    explicit TQKfo132Controlling(TQK132& AComp) : TQKfoDataMemory(AComp, *FindMemoryVariant(132)) {}
};

class TQKfo133Controlling : public TQKfoDataMemory
{
  public:
    explicit TQKfo133Controlling(TQK133& AComp) : TQKfoDataMemory(AComp, *FindMemoryVariant(133)) {}
};

class TQKfo145Controlling : public TQKfoDataMemory
{
  public:
    explicit TQKfo145Controlling(TQK145& AComp) : TQKfoDataMemory(AComp, *FindMemoryVariant(145)) {}
};

class TQKfo146Controlling : public TQKfoDataMemory
{
  public:
    explicit TQKfo146Controlling(TQK146& AComp) : TQKfoDataMemory(AComp, *FindMemoryVariant(146)) {}
};
