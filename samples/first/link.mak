start.obj
route.obj
