/*
 * Turns a CLAP entry into a VST3 plug-in factory. create initialises the entry, takes its plug-in
 * factory and an optional VST3-info factory, and builds a FactoryRecord of classes. The Factory
 * answers every class-info query from that record, and createInstance makes a Component for the
 * class whose id matches. deinit runs on each path where init succeeded but no factory is
 * returned; otherwise it runs in the destructor.
 */
#include "clapwrapper/factory.h"

#include "clapwrapper/component.h"
#include "clapwrapper/text.h"

#include <cstring>
#include <new>

namespace clapwrapper {
namespace {

// What every kind of class record starts with: cleared, the class id, many instances, the
// audio-effect category. False when there is no such class or nowhere to write it.
template <class Info> bool startClassInfo(const ClassRecord* c, Info* info) {
    if (c == nullptr || info == nullptr) return false;
    // Clearing first leaves text fields that copyText does not fill zeroed.
    std::memset(info, 0, sizeof *info);
    c->cid.copyTo(info->cid);
    info->cardinality = kManyInstances;
    copyText(kVstAudioEffectClass, info->category, sizeof info->category);
    return true;
}

} // namespace

Factory* Factory::create(const clap_plugin_entry* entry, const char* path,
                         const PluginLimits& limits) {
    // The entry is rejected before init is ever called, so these failures need no deinit.
    if (entry == nullptr || entry->init == nullptr || entry->get_factory == nullptr ||
        !clap_version_is_compatible(entry->clap_version))
        return nullptr;
    // A null path reaches init as an empty string.
    if (!entry->init(path != nullptr ? path : "")) return nullptr;
    const auto* clapFactory =
        static_cast<const clap_plugin_factory*>(entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    // The V1 info id is asked first, and the older id only when that gives nothing.
    const void* asVst3 = entry->get_factory(CLAP_PLUGIN_FACTORY_INFO_VST3_V1);
    if (asVst3 == nullptr) asVst3 = entry->get_factory(CLAP_PLUGIN_FACTORY_INFO_VST3);
    // A get_factory that returns one record for every id cannot be trusted with the optional ones.
    if (asVst3 == clapFactory) asVst3 = nullptr;
    FactoryRecord record;
    if (!buildFactoryRecord(clapFactory, static_cast<const clap_plugin_factory_as_vst3*>(asVst3),
                            record)) {
        // init succeeded, so deinit runs before giving up.
        if (entry->deinit != nullptr) entry->deinit();
        return nullptr;
    }
    // A failed allocation yields null rather than throwing, and undoes init like the record
    // failure above.
    auto* factory = new (std::nothrow) Factory(entry, clapFactory, std::move(record), limits);
    if (factory == nullptr && entry->deinit != nullptr) entry->deinit();
    return factory;
}

Factory::Factory(const clap_plugin_entry* entry, const clap_plugin_factory* clapFactory,
                 FactoryRecord record, const PluginLimits& limits)
    : _entry(entry), _clapFactory(clapFactory), _record(std::move(record)), _limits(limits) {}

Factory::~Factory() {
    // The destructor drops the host context first, then calls deinit, then the callback. The
    // callback gets a pointer to an object being destroyed.
    _hostContext.reset();
    if (_entry->deinit != nullptr) _entry->deinit();
    if (_onDestroyed != nullptr) _onDestroyed(this);
}

tresult Factory::queryInterface(const TUID iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    // Each newer interface is tried before the older ones it extends, and FUnknown comes last.
    if (answerAs<IPluginFactory3>(this, iid, obj) || answerAs<IPluginFactory2>(this, iid, obj) ||
        answerAs<IPluginFactory>(this, iid, obj) || answerAs<FUnknown>(this, iid, obj))
        return kResultOk;
    return noInterface(obj);
}

uint32 Factory::release() {
    return _refs.release([this] { delete this; });
}

const ClassRecord* Factory::classAt(int32 index) const {
    // Negative and too-large indices both give null, which the class-info methods turn into
    // kInvalidArgument.
    if (index < 0 || static_cast<std::size_t>(index) >= _record.classes.size()) return nullptr;
    return &_record.classes[static_cast<std::size_t>(index)];
}

tresult Factory::getFactoryInfo(PFactoryInfo* info) {
    if (info == nullptr) return kInvalidArgument;
    // The info is zeroed so shorter strings leave the rest of each field zero.
    std::memset(info, 0, sizeof *info);
    copyText(_record.vendor.c_str(), info->vendor, sizeof info->vendor);
    copyText(_record.url.c_str(), info->url, sizeof info->url);
    copyText(_record.email.c_str(), info->email, sizeof info->email);
    info->flags = PFactoryInfo::kUnicode;
    return kResultOk;
}

int32 Factory::countClasses() {
    return static_cast<int32>(_record.classes.size());
}

tresult Factory::getClassInfo(int32 index, PClassInfo* info) {
    const ClassRecord* c = classAt(index);
    // A bad index and a null info both give kInvalidArgument.
    if (!startClassInfo(c, info)) return kInvalidArgument;
    copyText(c->name.c_str(), info->name, sizeof info->name);
    return kResultOk;
}

tresult Factory::getClassInfo2(int32 index, PClassInfo2* info) {
    const ClassRecord* c = classAt(index);
    if (!startClassInfo(c, info)) return kInvalidArgument;
    copyText(c->name.c_str(), info->name, sizeof info->name);
    copyText(c->subCategories.c_str(), info->subCategories, sizeof info->subCategories);
    copyText(c->vendor.c_str(), info->vendor, sizeof info->vendor);
    copyText(c->version.c_str(), info->version, sizeof info->version);
    copyText(kSdkVersion, info->sdkVersion, sizeof info->sdkVersion);
    return kResultOk;
}

tresult Factory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
    const ClassRecord* c = classAt(index);
    if (!startClassInfo(c, info)) return kInvalidArgument;
    // The 64 passed here counts UTF-16 units, unlike the sizeof byte counts used for the 8-bit
    // subCategories.
    utf8ToUtf16(c->name.c_str(), info->name, 64);
    copyText(c->subCategories.c_str(), info->subCategories, sizeof info->subCategories);
    utf8ToUtf16(c->vendor.c_str(), info->vendor, 64);
    utf8ToUtf16(c->version.c_str(), info->version, 64);
    utf8ToUtf16(kSdkVersion, info->sdkVersion, 64);
    return kResultOk;
}

tresult Factory::createInstance(FIDString cid, FIDString iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    // *obj is already null here, so every failure below leaves it null.
    if (cid == nullptr || iid == nullptr) return kInvalidArgument;
    // The classes are searched in order, and the first with a matching cid is used.
    for (const ClassRecord& c : _record.classes) {
        if (!c.cid.equals(cid)) continue;
        auto* component = new (std::nothrow) Component(*this, c.pluginId);
        if (component == nullptr) return kOutOfMemory;
        const tresult result = component->queryInterface(iid, obj);
        component->release(); // *obj holds queryInterface's reference now, or nothing does
        return result;
    }
    // An unknown class id gives kInvalidArgument, not kNoInterface.
    return kInvalidArgument;
}

tresult Factory::setHostContext(FUnknown* context) {
    // A later call replaces any earlier context.
    _hostContext.share(context);
    return kResultOk;
}

} // namespace clapwrapper
