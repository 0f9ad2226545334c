/* The module formats the browser build of libxmp reads: the four the game's music takes
   (.xm, .mod, .it, .s3m). Stands in for libxmp's own table of every format it knows, which
   would more than double the size of the library in the page. */
#include "format.h"

extern const struct format_loader libxmp_loader_xm;
extern const struct format_loader libxmp_loader_mod;
extern const struct format_loader libxmp_loader_it;
extern const struct format_loader libxmp_loader_s3m;

const struct format_loader *const format_loaders[5] = {
	&libxmp_loader_xm, &libxmp_loader_mod, &libxmp_loader_it, &libxmp_loader_s3m, NULL
};

static const char *names[5] = { NULL };

const char *const *format_list(void)
{
	int i;
	if (names[0] == NULL) {
		for (i = 0; format_loaders[i] != NULL; i++) names[i] = format_loaders[i]->name;
		names[i] = NULL;
	}
	return names;
}
