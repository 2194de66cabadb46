#pragma once

// The VST3 factory over one CLAP library: one class per CLAP plug-in, each instance a
// Component driving one CLAP plug-in.

#include <string>

#include <clap/clap.h>
#include <vst3/factory.h>

#include "clapwrapper/class_info.h"
#include "clapwrapper/com.h"
#include "clapwrapper/plugin_limits.h"

namespace clapwrapper {

class Factory final : public IPluginFactory3 {
public:
    // Calls the entry's init with path and reads its factories. Null (and deinit called) when
    // the library offers no usable plug-in. The entry's deinit runs when the last reference
    // (the host's, and one per live instance) is gone. Every instance holds hosts to limits.
    static Factory* create(const clap_plugin_entry* entry, const char* path,
                           const PluginLimits& limits);
    // Run once when a factory is destroyed (the module entry forgets its shared one).
    void setOnDestroyed(void (*callback)(Factory*)) { _onDestroyed = callback; }

    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override { return _refs.add(); }
    uint32 release() override;

    tresult getFactoryInfo(PFactoryInfo* info) override;
    int32 countClasses() override;
    tresult getClassInfo(int32 index, PClassInfo* info) override;
    tresult createInstance(FIDString cid, FIDString iid, void** obj) override;
    tresult getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult setHostContext(FUnknown* context) override;

    const FactoryRecord& record() const { return _record; }
    const clap_plugin_factory* clapFactory() const { return _clapFactory; }
    const PluginLimits& limits() const { return _limits; }

    // The SDK version this layer follows, as hosts read it.
    static constexpr const char* kSdkVersion = "VST 3.8.0";

private:
    Factory(const clap_plugin_entry* entry, const clap_plugin_factory* clapFactory,
            FactoryRecord record, const PluginLimits& limits);
    ~Factory();
    const ClassRecord* classAt(int32 index) const;

    RefCount _refs;
    const clap_plugin_entry* _entry;
    const clap_plugin_factory* _clapFactory;
    FactoryRecord _record;
    PluginLimits _limits;
    Ref<FUnknown> _hostContext;
    void (*_onDestroyed)(Factory*) = nullptr;
};

} // namespace clapwrapper
