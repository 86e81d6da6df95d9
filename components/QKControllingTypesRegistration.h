#pragma once
// Registers the classes of the deck unit, the clock, the plain controlling
// types and the memory and protocol-memory types with the component factory.

void RegisterControllingTypes();
