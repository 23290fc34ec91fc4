// The IPP printer's DNS-SD advertisement (ipp_dnssd.h). Avahi's threaded
// poll runs the client in a thread of its own; its callbacks run there,
// and StopAdvertising ends it before it frees what they use.
#include "host/ipp_dnssd.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>
#include <net/if.h>

#include <cstdio>
#include <vector>

namespace ipp {

namespace {

const char* const serviceType = "_ipp._tcp";
const char* const subtype = "_print._sub._ipp._tcp";

// One advertisement with its Avahi objects. Both callbacks get it as their context, so it must
// outlive the client and the poll thread.
struct State {
    Advertisement advertisement;
    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    AvahiEntryGroup* group = nullptr;
    char* name = nullptr;  // the service's name, from avahi_strdup
};

// Set only once the client and the poll thread both run; null means there is nothing to stop.
State* state = nullptr;

// Declared ahead because GroupChanged publishes again and Publish registers GroupChanged.
void Publish(State* s);

void GroupChanged(AvahiEntryGroup* group, AvahiEntryGroupState changed, void* context) {
    auto* s = static_cast<State*>(context);
    if (changed == AVAHI_ENTRY_GROUP_COLLISION) {
        // The new name is derived from the old one, "Spoolsteward" giving "Spoolsteward #2", so
        // the old one is freed only afterwards. The reset empties the group before Publish adds
        // the same service under the new name.
        char* other = avahi_alternative_service_name(s->name);
        avahi_free(s->name);
        s->name = other;
        avahi_entry_group_reset(group);
        Publish(s);
    } else if (changed == AVAHI_ENTRY_GROUP_FAILURE) {
        fprintf(stderr, "spoolsteward: ipp: the DNS-SD advertisement failed: %s\n",
                avahi_strerror(avahi_client_errno(avahi_entry_group_get_client(group))));
    }
}

void Publish(State* s) {
    // The group is made at the first publishing and used again after each reset, so a renamed or
    // returning service does not pile up groups.
    if (!s->group) s->group = avahi_entry_group_new(s->client, &GroupChanged, s);
    if (!s->group) return;
    AvahiStringList* txt = nullptr;
    for (const std::string& record : AdvertisedTxt(s->advertisement)) txt = avahi_string_list_add(txt, record.c_str());
    // The index is 0 when no interface is called "lo"; the service is then advertised on whatever
    // interfaces Avahi has.
    int loopback = static_cast<int>(if_nametoindex("lo"));
    AvahiIfIndex interface = loopback > 0 ? loopback : AVAHI_IF_UNSPEC;
    int error = avahi_entry_group_add_service_strlst(s->group, interface, AVAHI_PROTO_INET, AvahiPublishFlags(0),
                                                     s->name, serviceType, nullptr, nullptr,
                                                     static_cast<uint16_t>(s->advertisement.port), txt);
    // The list stays the caller's, whether or not the service was added, so it is freed before the
    // error is looked at.
    avahi_string_list_free(txt);
    // Each step runs only when the one before succeeded: the subtype refers to the service just
    // added, and nothing is announced before the commit.
    if (error == AVAHI_OK)
        error = avahi_entry_group_add_service_subtype(s->group, interface, AVAHI_PROTO_INET, AvahiPublishFlags(0),
                                                      s->name, serviceType, nullptr, subtype);
    if (error == AVAHI_OK) error = avahi_entry_group_commit(s->group);
    if (error != AVAHI_OK)
        fprintf(stderr, "spoolsteward: ipp: cannot advertise the printer by DNS-SD: %s\n", avahi_strerror(error));
}

void ClientChanged(AvahiClient* client, AvahiClientState changed, void* context) {
    auto* s = static_cast<State*>(context);
    // avahi_client_new may call this before it has returned, while StartAdvertising has not yet
    // stored the client; Publish needs it for the new group.
    s->client = client;
    if (changed == AVAHI_CLIENT_S_RUNNING) {
        Publish(s);
    } else if (changed == AVAHI_CLIENT_S_COLLISION || changed == AVAHI_CLIENT_S_REGISTERING) {
        // The host's own name is being settled, so entries that rest on it are withdrawn; the
        // running state that follows publishes them again. Before the first publishing there is no
        // group.
        if (s->group) avahi_entry_group_reset(s->group);
    } else if (changed == AVAHI_CLIENT_FAILURE) {
        fprintf(stderr, "spoolsteward: ipp: the avahi-daemon went away; the printer is no longer advertised\n");
    }
}

}  // namespace

// printer-type holds CUPS's capability bits: black or color, and copies
// made by the printer.
std::vector<std::string> AdvertisedTxt(const Advertisement& a) {
    // Color and printer-type follow the same flag: a color printer gives Color=T and 0x48 (0x40 +
    // 0x08), another Color=F and 0x44 (0x40 + 0x04).
    return {"txtvers=1",
            "qtotal=1",
            "rp=ipp/print",
            "ty=" + a.model,
            "product=(" + a.model + ")",
            "note=",
            "priority=50",
            "adminurl=http://127.0.0.1:" + std::to_string(a.port) + "/",
            "pdl=" + a.pdl,
            "UUID=" + a.uuid,
            std::string("Color=") + (a.color ? "T" : "F"),
            "Duplex=F",
            "kind=document",
            std::string("printer-type=") + (a.color ? "0x48" : "0x44")};
}

void StartAdvertising(const Advertisement& advertisement) {
    auto* s = new State();
    s->advertisement = advertisement;
    s->name = avahi_strdup("Spoolsteward");
    s->poll = avahi_threaded_poll_new();
    int error = 0;
    // The client is made before the poll thread runs, so that its
    // callbacks see it.
    s->client = s->poll
                    ? avahi_client_new(avahi_threaded_poll_get(s->poll), AvahiClientFlags(0), &ClientChanged, s, &error)
                    : nullptr;
    if (!s->client || avahi_threaded_poll_start(s->poll) < 0) {
        fprintf(stderr, "spoolsteward: ipp: no avahi-daemon answers (%s); the printer is not advertised by DNS-SD\n",
                avahi_strerror(s->client ? AVAHI_ERR_FAILURE : error));
        // The client is freed before the poll it is registered with. As state is not set yet, a
        // later StopAdvertising does nothing.
        if (s->client) avahi_client_free(s->client);
        if (s->poll) avahi_threaded_poll_free(s->poll);
        avahi_free(s->name);
        delete s;
        return;
    }
    state = s;
}

void StopAdvertising() {
    if (!state) return;
    // Stopping waits for the poll thread, so this must not be called from one of the callbacks.
    // The client goes before the poll, whose watches it still uses while it is freed.
    avahi_threaded_poll_stop(state->poll);
    avahi_client_free(state->client);  // frees its entry group too
    avahi_threaded_poll_free(state->poll);
    avahi_free(state->name);
    delete state;
    state = nullptr;
}

}  // namespace ipp
