#pragma once
// The sampler mission dialogs with the controlling-form factory: water
// sampler 129, 152, 153; injection sampler 159, 160, 161, 162.

class TQKControllingFormFactory;

void RegisterSamplerDialogs(TQKControllingFormFactory& Factory);
