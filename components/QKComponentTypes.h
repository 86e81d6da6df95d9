#pragma once
// Registers the constructor of every component type class of this layer with
// the device's factory table (QKComponentRegistry). Called once at start and
// by tests; registering again replaces the same entries.

void RegisterAllComponentTypes();
